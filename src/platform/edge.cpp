// DrawEdge: two pen strokes, each leaving its end point unpainted.
#include "platform/edge.h"

#include "platform/dc.h"

namespace plat {

// Draws one-pixel 3D frames with pen strokes. DrawPushButtonFrame steps inside the outline, if
// there is one, then draws a flat shadow rectangle when pushed or two nested DrawEdge rings when
// raised.
void DrawEdge(Dc& dc, const Rect& b, Colour light, Colour dark) {
  dc.SelectPen(Pen::Solid(light));
  dc.MoveTo(b.left, b.bottom - 2);
  dc.LineTo(b.left, b.top);
  dc.LineTo(b.right - 1, b.top);
  dc.SelectPen(Pen::Solid(dark));
  dc.MoveTo(b.left, b.bottom - 1);
  dc.LineTo(b.right - 1, b.bottom - 1);
  // The end pixel stays unpainted, so the stroke aims one above the top to cover the corner.
  dc.LineTo(b.right - 1, b.top - 1);
}

}  // namespace plat
