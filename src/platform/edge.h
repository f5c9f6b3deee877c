// The classic one-pixel 3D edge of buttons and menus: light along the top and left, dark
// along the bottom and right.
#pragma once
#include "platform/colour.h"
#include "platform/rect.h"

namespace plat {

class Dc;

// Draws the edge on the outermost pixels of the box; leaves the pen changed.
void DrawEdge(Dc& dc, const Rect& box, Colour light, Colour dark);

}  // namespace plat
