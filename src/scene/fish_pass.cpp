// StepFishPass and DrawFishPass.
#include "scene/fish_pass.h"

#include <GL/gl.h>

#include <cmath>

void StepFishPass(CFish fish[kMaxFish], const int32_t counts[kSpeciesCount], int warmup,
                  FishPassFrame& frame) {
  const SpeciesRanges r = ComputeSpeciesRanges(counts);
  frame.nCount = 0;
  for (int i = 0; i < r.total && i <= warmup && i < kMaxFish; ++i) {
    for (int j = 0; j < kSpeciesCount; ++j) {
      if (i >= r.start[j] && i < r.start[j] + r.count[j]) {
        FishInFrame& f = frame.fish[frame.nCount++];
        f.nSlot = i;
        f.nSpecies = j;
        fish[i].Step(f.drawing);
      }
    }
    // After the fish's own step and before the next fish's: it may turn or slow fish that have
    // stepped already (for their next frame) and fish still to come (for this one).
    KeepFishApart(fish, r.total, i);
  }
}

void ChooseFishDetails(const CFish fish[kMaxFish], const ScreenProjection& view,
                       FishPassFrame& frame) {
  for (int n = 0; n < frame.nCount; ++n) {
    FishInFrame& f = frame.fish[n];
    const float* p = f.drawing.vPos;
    const double length = fish[f.nSlot].m_nSize;  // the mesh is one unit long at size 1
    float x0, y0, x1, y1;
    float pixels = kReducedMeshBelowPixels;  // the full mesh unless both ends are seen
    if (view.ToWindow(p[0], p[1], p[2], x0, y0) && view.ToWindow(p[0] + length, p[1], p[2], x1, y1))
      pixels = std::hypot(x1 - x0, y1 - y0);
    f.drawing.detail = ChooseFishDetail(pixels, g_bFullFishMesh);
  }
}

void DrawFishPass(CFish fish[kMaxFish], const unsigned int texFish[12],
                  const FishPassFrame& frame) {
  for (int n = 0; n < frame.nCount; ++n) {
    const FishInFrame& f = frame.fish[n];
    glPushMatrix();
    glTranslatef(f.drawing.vPos[0], f.drawing.vPos[1], f.drawing.vPos[2]);
    glBindTexture(GL_TEXTURE_2D, texFish[f.nSpecies]);
    fish[f.nSlot].Draw(f.nSpecies, f.drawing);
    glPopMatrix();
  }
}
