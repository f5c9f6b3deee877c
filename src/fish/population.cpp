// Species ranges, slot placement and limits, and the separation pass.
#include "fish/population.h"

#include "fish/fish.h"
#include "platform/os/rand.h"

int32_t g_nFishCount[kSpeciesCount];

namespace {

void SetSlotLimits(CFish& f, float yMin, float yMax) {
  f.SetLimits(-50, 50, yMax - 20, yMin + 6, -85, -55);
}

bool Overlap(const FishBox& a, const FishBox& b) {
  return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY &&
         a.minZ <= b.maxZ && b.minZ <= a.maxZ;
}

}  // namespace

void ApplyFishCounts(const int32_t counts[kSpeciesCount]) {
  for (int j = 0; j < kSpeciesCount; ++j)
    g_nFishCount[j] = counts[j] > kMaxFish ? kMaxFish : counts[j];
}

SpeciesRanges ComputeSpeciesRanges(const int32_t counts[kSpeciesCount]) {
  SpeciesRanges r{};
  int start = 0;
  for (int j = 0; j < kSpeciesCount; ++j) {
    // A settings file may hold negative counts: they mean no fish. Counts above the slot
    // table change nothing that is drawn, so they are cut there and the sum cannot overflow.
    int n = counts[j] < 0 ? 0 : (counts[j] > kMaxFish ? kMaxFish : counts[j]);
    r.start[j] = start;
    r.count[j] = n;
    start += n;
  }
  r.total = start;
  return r;
}

void PlaceFishSlots(CFish fish[kMaxFish], float yMin, float yMax) {
  for (int i = 0; i < kMaxFish; ++i) {
    CFish& f = fish[i];
    for (int k = 0; k < 4; ++k) plat::Rand();
    f.m_vPos[0] = static_cast<float>(plat::Rand() % 100 - 50);
    if (plat::Rand() % 3 != 0) {
      f.m_vPos[1] = static_cast<float>(plat::Rand() % 40) + yMin + 6;
      f.m_fSpeed = 0.1f;
    } else {
      f.m_vPos[1] = yMin + 6;
      f.m_fSpeed = 0.05f;
    }
    f.m_vPos[2] = static_cast<float>(plat::Rand() % 20 - 80);
    for (int k = 0; k < 3; ++k) plat::Rand();
    SetSlotLimits(f, yMin, yMax);
  }
}

void FitFishSlots(CFish fish[kMaxFish], float yMin, float yMax) {
  for (int i = 0; i < kMaxFish; ++i) {
    CFish& f = fish[i];
    const float oldTop = f.m_fMaxY, oldBottom = f.m_fMinY;
    SetSlotLimits(f, yMin, yMax);
    // Only a limit that came closer can leave a fish outside. A fish still below its bottom
    // since placement is not lifted by a bottom that went down: its first move does that.
    float& y = f.m_vPos[1];
    if (f.m_fMaxY < oldTop && y > f.m_fMaxY) y = f.m_fMaxY;
    if (f.m_fMinY > oldBottom && y < f.m_fMinY) y = f.m_fMinY;
  }
}

void KeepFishApart(CFish fish[kMaxFish], int total, int c) {
  if (c < 0 || c >= kMaxFish) return;
  CFish& a = fish[c];
  a.m_bCrowded = false;
  const int inPlay = total < kMaxFish ? total : kMaxFish;
  for (int k = 0; k < inPlay; ++k) {
    if (k == c) continue;
    CFish& b = fish[k];
    if (!Overlap(a.m_boxSpacing, b.m_boxSpacing)) continue;
    a.m_bCrowded = true;
    b.m_bCrowded = true;

    // The higher fish climbs, the lower one dives.
    if (a.m_vPos[1] > b.m_vPos[1]) {
      a.PitchBy(true, 5);
      b.PitchBy(false, 5);
    } else {
      a.PitchBy(false, 5);
      b.PitchBy(true, 5);
    }

    const float m = AxisAngle(a.m_vNose[0], a.m_vPos[0], b.m_vNose[0], b.m_vPos[0], a.m_vNose[1],
                              a.m_vPos[1], b.m_vNose[1], b.m_vPos[1]);
    const float n = AxisAngle(a.m_vNose[0], a.m_vPos[0], b.m_vNose[0], b.m_vPos[0], a.m_vNose[2],
                              a.m_vPos[2], b.m_vNose[2], b.m_vPos[2]);
    if (m > 50 || n > 50) {
      // Crossing paths: they turn apart.
      if (a.m_vPos[2] > b.m_vPos[2]) {
        a.TurnBy(true, 5);
        b.TurnBy(false, 5);
      } else {
        a.TurnBy(false, 5);
        b.TurnBy(true, 5);
      }
    } else if ((a.m_bAimMinusX && b.m_bAimPlusX) || (a.m_bAimPlusX && b.m_bAimMinusX)) {
      // Head-on: the smaller fish turns about; of equal fish the other one does.
      if (a.m_nSize < b.m_nSize)
        a.TurnBy(true, 6);
      else
        b.TurnBy(true, 6);
    } else if ((a.m_bAimMinusX && a.m_vPos[0] > b.m_vPos[0]) ||
               (a.m_bAimPlusX && a.m_vPos[0] < b.m_vPos[0])) {
      // c follows k: the leader speeds up, the follower falls back.
      b.EaseSpeed(0.1f, a.m_fSpeed + 0.1f);
      a.EaseSpeed(0.1f, b.m_fSpeed - 0.1f);
    } else {
      a.EaseSpeed(0.1f, b.m_fSpeed + 0.1f);
      b.EaseSpeed(0.1f, a.m_fSpeed - 0.1f);
    }
  }
}
