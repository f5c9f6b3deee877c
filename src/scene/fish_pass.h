// The frame's fish pass: the fish in play stepped in slot order, each followed by the
// separation pass, then drawn as their steps left them.
#pragma once

#include "fish/fish.h"
#include "fish/population.h"
#include "scene/screen_projection.h"

// One fish of a frame: its slot, the species whose range holds the slot, and how it is drawn.
struct FishInFrame {
  int nSlot;
  int nSpecies;
  FishDrawing drawing;
};

// The fish the last step of the pass left for drawing, in slot order.
struct FishPassFrame {
  FishInFrame fish[kMaxFish];
  int nCount = 0;
};

// The step: the species ranges from the species counts `counts`, then for each slot in play
// (i < total, i <= warmup, i < 50) the fish's Step as its species, and KeepFishApart for it.
// No GL.
void StepFishPass(CFish fish[kMaxFish], const int32_t counts[kSpeciesCount], int warmup,
                  FishPassFrame& frame);

// How each fish of the frame is drawn, from its length on screen through `view` seen side on
// where it is drawn; the full mesh from both sides for all when g_bFullFishMesh is set. No GL.
void ChooseFishDetails(const CFish fish[kMaxFish], const ScreenProjection& view,
                       FishPassFrame& frame);

// The drawing: for each fish the step kept, bind its species' entry of texFish, push, translate
// to where it is drawn, Draw, pop.
void DrawFishPass(CFish fish[kMaxFish], const unsigned int texFish[12], const FishPassFrame& frame);
