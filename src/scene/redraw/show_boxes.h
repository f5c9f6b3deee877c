// PlanShowBoxes: the few boxes of the back buffer a part frame is shown in.
#pragma once
#include <vector>

#include "platform/gl/gl_present.h"
#include "scene/damage_rect.h"

// Boxes that together hold every rectangle of `rects` (in a view `height` pixels high), fewer
// than the rectangles are. Outside the rectangles the back buffer holds what the window shows
// already, so a box may take in more than was redrawn. Each box is one copy to the window,
// which on X is a round trip: Mesa waits for the server to have read the pixels before the
// copy returns, and the program's thread sleeps and wakes for it. So each band of
// `kShowBandRows` rows first gets one box over the rectangles that reach into it, and then
// neighbouring boxes are joined wherever the pixels the joined box adds cost less than a copy.
void PlanShowBoxes(const std::vector<DamageRect>& rects, int height,
                   std::vector<plat::GlPresent::Box>& boxes);

// Rows of pixels per band.
constexpr int kShowBandRows = 64;
// A copy costs about as much as showing this many more pixels (a 1920-pixel band of 64 rows
// is 122,880).
constexpr long kShowCopyCostPixels = 131072;
