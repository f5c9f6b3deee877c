// DrawEdge: two pen strokes, each leaving its end point unpainted.
#include "platform/draw2d/edge.h"

#include "platform/draw2d/dc.h"

namespace plat {

// Draws raised and sunken push-button borders from pen strokes, working inwards ring by ring. For
// a box 0,0,10,10 the light stroke stops at (8,0) and the dark one covers (0,9) to (9,0), so both
// shared corners are dark.
void DrawEdge(Dc& dc, const Rect& b, Colour light, Colour dark) {
  dc.SelectPen(Pen::Solid(light));
  dc.MoveTo(b.left, b.bottom - 2);
  dc.LineTo(b.left, b.top);
  dc.LineTo(b.right - 1, b.top);
  dc.SelectPen(Pen::Solid(dark));
  dc.MoveTo(b.left, b.bottom - 1);
  dc.LineTo(b.right - 1, b.bottom - 1);
  dc.LineTo(b.right - 1, b.top - 1);
}

Rect DrawPushButtonFrame(Dc& dc, Rect r, bool isDefault, bool pushed) {
  dc.SelectBrush(Brush::Hollow());
  if (isDefault || pushed) {
    dc.SelectPen(Pen::Solid(sys::kWindowFrame));
    dc.Rectangle(r);
    // Steps inside the outline so the next ring doesn't overwrite it; the returned box keeps this
    // shrink.
    r.Inflate(-1, -1);
  }
  if (pushed) {
    dc.SelectPen(Pen::Solid(sys::kButtonShadow));
    dc.Rectangle(r);
  } else {
    DrawEdge(dc, r, sys::kButtonHighlight, sys::kButtonDarkShadow);
    Rect inner = r;
    inner.Inflate(-1, -1);
    DrawEdge(dc, inner, sys::kButtonLight, sys::kButtonShadow);
  }
  if (pushed) r.Offset(1, 1);
  return r;
}

}  // namespace plat
