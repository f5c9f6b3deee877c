// Species ranges, slot placement and the separation pass.
#include "fish/population.h"

#include "fish/fish.h"

int32_t g_nFishCount[kSpeciesCount];

SpeciesRanges ComputeSpeciesRanges(const int32_t counts[kSpeciesCount]) {
  SpeciesRanges r{};
  int start = 0;
  for (int j = 0; j < kSpeciesCount; ++j) {
    int n = counts[j] > 0 ? counts[j] : 0;
    r.start[j] = start;
    r.count[j] = n;
    start += n;
  }
  r.total = start;
  return r;
}

void PlaceFishSlots(CFish[kMaxFish], const SceneBox&) {}
void RenderFishPass(CFish[kMaxFish], const unsigned int[12], int) {}
void KeepFishApart(CFish[kMaxFish], int, int) {}
