// The user's own picture on the backdrop sheet: cut to the sheet's shape and made into the
// sheet's texture, opaque, in place of the built-in reef.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "assets/picture_decoder.h"

// The sheet's texture is at most this many texels a side; a photograph is scaled down to it.
constexpr int kMaxSheetTextureSide = 1024;

struct SheetPixels {
  std::vector<std::uint8_t> rgb;  // 3 bytes a texel, no alpha
  int width = 0, height = 0;
};

// The middle of the picture with the shape width / height = aspect (as much of it as has that
// shape), scaled down to at most kMaxSheetTextureSide a side, in the order the sheet's texture
// coordinates take it: rows from the bottom up, and the texels of a row from the picture's right
// edge to its left (the sheet shows its texture mirrored). Grey and alpha become plain RGB:
// every texel opaque. Empty for a picture without pixels or an aspect that is not positive.
SheetPixels FitPictureToSheet(const DecodedPicture& picture, double aspect);

// Decodes the picture at path and makes it the image of `texture` (a new texture when 0),
// mipmapped like the built-in backdrop. False, with the texture as it was, when the picture
// cannot be decoded.
bool LoadBackdropPicture(const std::string& path, double aspect, unsigned int& texture);
