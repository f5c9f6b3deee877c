// The backdrop picture behind the fish.
#pragma once
#include "canvas.h"

namespace art {

// 1024 x 512, fully opaque (no pixel is pure black, the sheet's transparent colour).
Canvas PaintBackdrop();

}  // namespace art
