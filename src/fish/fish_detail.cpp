// ChooseFishDetail and the run's switch back to the full mesh.
#include "fish/fish_detail.h"

bool g_bFullFishMesh = false;

FishDetail ChooseFishDetail(float lengthPixels, bool fullMesh) {
  if (fullMesh) return FishDetail::kFullBothSides;
  // A length that is not a number (a fish at the eye) keeps the full mesh.
  return lengthPixels < kReducedMeshBelowPixels ? FishDetail::kReduced : FishDetail::kFull;
}
