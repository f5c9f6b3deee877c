// Reading one picture out of an icon file, the container that holds one icon at several sizes.
#pragma once
#include <cstddef>

#include "platform/draw2d/bitmap.h"

namespace plat {

// Decodes the picture of the icon file in memory whose side is `side`, or the largest one
// when `side` is 0 or no picture has that side. Pictures stored as 32-bit or paletted images
// (with their mask) are read; compressed ones are skipped. Every field is checked against
// size: false, with *out left empty, when nothing could be read.
bool LoadIconPicture(const void* data, std::size_t size, int side, Bitmap* out);

}  // namespace plat
