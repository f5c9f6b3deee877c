// plat::Static: painting with the colours the parent gives, and the click notification.
#include "platform/toolkit/static.h"

#include "platform/draw2d/dc.h"
#include "platform/toolkit/paint_dc.h"

namespace plat {

bool Static::IsMouseTransparent() const { return !(ControlStyleOf(Style()) & kStaticNotify); }

bool Static::PreCreateWindow(CreateStruct& cs) {
  cs.wndClass.cursor = CursorKind::kArrow;
  return Window::PreCreateWindow(cs);
}

void Static::OnPaint() {
  PaintDc dc(*this);
  if (!dc.IsValid()) return;
  dc.SelectFont(GetFont());
  Window* parent = Parent();
  const Brush brush =
      parent ? parent->OnCtlColor(dc, this, kCtlColorStatic) : Brush::Solid(sys::kButtonFace);
  if (!brush.hollow) {
    dc.FillRect(ClientRect(), brush.colour);
  } else if (parent && parent->Class().hasBackground) {
    // A hollow brush shows the parent through; repaint its background under us, since we
    // may be repainted without it.
    dc.FillRect(ClientRect(), parent->Class().background);
  }
  const uint32_t style = ControlStyleOf(Style());
  unsigned format = 0;
  if ((style & kStaticAlignMask) == kStaticCenter) format |= kTextCenter;
  if ((style & kStaticAlignMask) == kStaticRight) format |= kTextRight;
  if (style & kStaticCenterImage) format |= kTextSingleLine | kTextVCenter;
  if (!IsWindowEnabled()) format |= kTextDisabled;
  Rect box = ClientRect();
  dc.DrawText(Text(), &box, format);
}

void Static::OnLButtonDown(uint32_t flags, Point pt) {
  Window::OnLButtonDown(flags, pt);
  if (!(ControlStyleOf(Style()) & kStaticNotify)) return;
  if (Window* parent = Parent()) {
    parent->SendMessage(kMsgCommand, static_cast<uint64_t>(Id()) | (kStaticClicked << 16),
                        reinterpret_cast<int64_t>(this));
  }
}

}  // namespace plat
