// The small pictures: the bubble sprite and the two menu icons.
#pragma once
#include "canvas.h"

namespace art {

// 64 x 64, drawn additively: a bright rim and highlight on black.
Canvas PaintBubble();
// 24 x 24 with alpha: a fish with a plus sign ("Add/Delete Fish").
Canvas PaintFishIcon();
// 24 x 24 with alpha: a red disc with a white cross ("Exit").
Canvas PaintExitIcon();

}  // namespace art
