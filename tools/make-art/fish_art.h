// The ten species: their skins in the shared texture layout, the species picture of the Fish
// Settings dialog, which shows each fish wearing its skin, and one fish alone for the icon.
#pragma once
#include "canvas.h"

namespace art {

constexpr int kSpeciesCount = 10;
constexpr int kSkinSize = 256;

// A 256 x 256 skin of species 0..9, laid out as src/fish/skin_layout.h says.
Canvas PaintFishSkin(int species);
// A size x size picture with alpha of one fish of the species seen from the side, wearing its
// skin and filling the width: the program's icon.
Canvas PaintFishPortrait(int species, const Canvas& skin, int size);
// 500 x 512: a 5 x 2 grid of 100 x 90 cells with one fish each, water below (taken from
// the backdrop picture).
Canvas PaintSpeciesPicture(const Canvas skins[kSpeciesCount], const Canvas& backdrop);

}  // namespace art
