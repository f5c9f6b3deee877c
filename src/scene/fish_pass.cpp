// StepFishPass and DrawFishPass.
#include "scene/fish_pass.h"

#include <GL/gl.h>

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
