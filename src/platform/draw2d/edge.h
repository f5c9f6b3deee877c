// The classic one-pixel 3D edge of buttons and menus: light along the top and left, dark
// along the bottom and right.
#pragma once
#include "platform/draw2d/colour.h"
#include "platform/draw2d/rect.h"

namespace plat {

class Dc;

// Draws the edge on the outermost pixels of the box; leaves the pen changed.
void DrawEdge(Dc& dc, const Rect& box, Colour light, Colour dark);

// A classic push button's frame on the box: a black outline when it is the default button
// or pushed, then sunken while pushed or raised otherwise. The interior is not filled.
// Returns the box its label goes in (one pixel right and down while pushed).
Rect DrawPushButtonFrame(Dc& dc, Rect box, bool isDefault, bool pushed);

}  // namespace plat
