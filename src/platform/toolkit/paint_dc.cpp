// PaintDc: origin and clip of a window inside its top-level surface.
#include "platform/toolkit/paint_dc.h"

#include "platform/toolkit/window.h"

namespace plat {

PaintDc::PaintDc(Window& window) : Dc(window.PaintSurface()) {
  if (!IsValid()) return;
  const Point o = window.OffsetInTopLevel();
  SetWindowOrigin(-o.x, -o.y);
  // The client area, cut by every ancestor's client area, in this window's coordinates.
  Rect clip = window.ClientRect();
  for (Window* a = window.Parent(); a; a = a->Parent()) {
    const Point ao = a->OffsetInTopLevel();
    Rect inA = a->ClientRect();
    inA.Offset(ao.x - o.x, ao.y - o.y);
    clip = Intersect(clip, inA);
  }
  SetClipRect(clip);
}

}  // namespace plat
