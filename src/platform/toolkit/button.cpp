// plat::Button: mouse and keyboard tracking, the check state, and the classic look of the
// buttons that are not owner-drawn.
#include "platform/toolkit/button.h"

#include "platform/draw2d/dc.h"
#include "platform/draw2d/edge.h"
#include "platform/toolkit/paint_dc.h"

namespace plat {

// Sent as a message, as GetCheck and SetCheck do, so a derived WindowProc can take part in the
// change.
void Button::SetButtonStyle(uint32_t style, bool redraw) {
  SendMessage(kMsgButtonSetStyle, style, redraw ? 1 : 0);
}

int Button::GetCheck() { return static_cast<int>(SendMessage(kMsgButtonGetCheck)); }

void Button::SetCheck(int check) { SendMessage(kMsgButtonSetCheck, static_cast<uint64_t>(check)); }

bool Button::IsCheckBox() const {
  const uint32_t type = GetButtonStyle() & kButtonTypeMask;
  return type == kButtonCheckBox || type == kButtonAutoCheckBox;
}

int64_t Button::WindowProc(const Message& msg) {
  switch (msg.message) {
    case kMsgButtonGetCheck:
      return OnGetCheck();
    case kMsgButtonSetCheck:
      return OnSetCheck(msg.wParam);
    case kMsgButtonSetStyle:
      // The low eight style bits are replaced rather than merged, so the caller passes the
      // complete button style. Bits of wParam above them are dropped.
      ModifyStyle(ControlStyle(0xFF), ControlStyle(static_cast<uint32_t>(msg.wParam) & 0xFF));
      if (msg.lParam) Invalidate();
      return 0;
    default:
      return Window::WindowProc(msg);
  }
}

void Button::DrawItem(const DrawItemStruct&) {}

int64_t Button::OnSetCheck(uint64_t wParam) {
  // A negative check arrives here as a huge unsigned number, so -1, like 3 or more, ends up as
  // kUnchecked.
  const int check = wParam <= kIndeterminate ? static_cast<int>(wParam) : kUnchecked;
  if (check != check_) {
    check_ = check;
    Invalidate();
  }
  return 0;
}

// Painting and Clicked read the state through this call, not from check_, so a derived button that
// keeps its own state overrides this together with OnSetCheck.
int64_t Button::OnGetCheck() { return check_; }

bool Button::PreCreateWindow(CreateStruct& cs) {
  cs.wndClass.cursor = CursorKind::kArrow;
  return Window::PreCreateWindow(cs);
}

void Button::OnPaint() {
  PaintDc dc(*this);
  if (!dc.IsValid()) return;
  if (IsOwnerDraw()) {
    DrawItemStruct item;
    item.dc = &dc;
    item.item = ClientRect();
    item.itemId = static_cast<uint32_t>(Id());
    item.control = this;
    if (pushed_) item.state |= kItemSelected;
    if (!IsWindowEnabled()) item.state |= kItemDisabled;
    if (GetFocus() == this) item.state |= kItemFocus;
    // Nothing has been painted yet, not even the face, so the override has to cover the whole
    // client area itself.
    DrawItem(item);
    return;
  }
  PaintClassic(dc);
}

// Raised face with a two-pixel edge, a black border on the default button, sunken while
// pushed; a check box is a white square with a tick beside its text.
void Button::PaintClassic(Dc& dc) {
  const Rect client = ClientRect();
  Brush face =
      Parent() ? Parent()->OnCtlColor(dc, this, kCtlColorButton) : Brush::Solid(sys::kButtonFace);
  // A hollow brush from the parent leaves the existing background in place.
  if (!face.hollow) dc.FillRect(client, face.colour);
  dc.SelectFont(GetFont());
  dc.SetBackgroundMode(BackgroundMode::kTransparent);
  dc.SetTextColour(sys::kButtonText);
  const bool disabled = !IsWindowEnabled();
  const unsigned state = disabled ? static_cast<unsigned>(kTextDisabled) : 0u;
  if (IsCheckBox()) {
    const int side = 13;
    // Centres the box: a client height of 21 gives top 4, so the box spans 4 to 17.
    const int top = (client.Height() - side) / 2;
    const Rect box{0, top, side, top + side};
    dc.SelectBrush(Brush::Solid(disabled ? sys::kButtonFace : sys::kWindow));
    dc.SelectPen(Pen::Solid(sys::kButtonShadow));
    dc.Rectangle(box);
    // kIndeterminate gets the same tick as kChecked.
    if (OnGetCheck() != kUnchecked) {
      dc.SelectPen(Pen::Solid(disabled ? sys::kGrayText : sys::kWindowText));
      // The second pass repeats the tick one pixel lower, which thickens the stroke.
      for (int d = 0; d < 2; ++d) {
        dc.MoveTo(3, top + 5 + d);
        dc.LineTo(5, top + 7 + d);
        dc.LineTo(10, top + 2 + d);
      }
    }
    Rect text{side + 4, 0, client.right, client.bottom};
    dc.DrawText(Text(), &text, kTextSingleLine | kTextVCenter | state);
    return;
  }
  const bool isDefault = (GetButtonStyle() & kButtonTypeMask) == kButtonDefPush;
  Rect text = DrawPushButtonFrame(dc, client, isDefault, pushed_);
  dc.DrawText(Text(), &text, kTextCenter | kTextVCenter | kTextSingleLine | state);
}

void Button::SetPushed(bool pushed) {
  // Mouse moves call this repeatedly while tracking; only a real change repaints.
  if (pushed == pushed_) return;
  pushed_ = pushed;
  Invalidate();
}

// The toggle comes before the command, so the parent's handler already reads the new state. An
// indeterminate box becomes checked.
void Button::Clicked() {
  if ((GetButtonStyle() & kButtonTypeMask) == kButtonAutoCheckBox)
    SetCheck(OnGetCheck() == kChecked ? kUnchecked : kChecked);
  if (Window* parent = Parent()) {
    // wParam holds the id in its low bits and the notification from bit 16 up; lParam carries the
    // button's pointer.
    parent->SendMessage(kMsgCommand, static_cast<uint64_t>(Id()) | (kButtonClicked << 16),
                        reinterpret_cast<int64_t>(this));
  }
}

void Button::OnLButtonDown(uint32_t flags, Point pt) {
  Window::OnLButtonDown(flags, pt);
  SetFocus();
  // With the capture, moves and the release still arrive when the pointer has left the button.
  SetCapture();
  tracking_ = true;
  SetPushed(true);
}

void Button::OnMouseMove(uint32_t flags, Point pt) {
  Window::OnMouseMove(flags, pt);
  // Dragging off the button raises it and dragging back presses it again.
  if (tracking_) SetPushed(ClientRect().Contains(pt));
}

void Button::OnLButtonUp(uint32_t flags, Point pt) {
  Window::OnLButtonUp(flags, pt);
  if (!tracking_) return;
  const bool inside = ClientRect().Contains(pt);
  // Cleared before the capture is released, so OnCaptureChanged doesn't take this for a lost
  // capture. Clicked runs last, when the press is fully undone, because the parent's handler may
  // do anything.
  tracking_ = false;
  SetPushed(false);
  if (GetCapture() == this) ReleaseCapture();
  if (inside) Clicked();
}

void Button::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
  if (key == kKeySpace) {
    // Auto-repeat sends more key-downs while space is held; only the first one counts.
    if (!spaceDown_) {
      spaceDown_ = true;
      SetPushed(true);
    }
    return;
  }
  Window::OnKeyDown(key, repeat, flags);
}

void Button::OnKeyUp(uint32_t key, uint32_t repeat, uint32_t flags) {
  // A release without a press seen here, such as when focus arrived with space already down,
  // doesn't click.
  if (key == kKeySpace && spaceDown_) {
    spaceDown_ = false;
    SetPushed(false);
    Clicked();
    return;
  }
  Window::OnKeyUp(key, repeat, flags);
}

void Button::OnSetFocus(Window* oldFocus) {
  Window::OnSetFocus(oldFocus);
  Invalidate();
}

void Button::OnKillFocus(Window* newFocus) {
  Window::OnKillFocus(newFocus);
  // Losing the focus cancels a space press without a click. A mouse press keeps its look, since it
  // depends on the capture instead.
  spaceDown_ = false;
  if (!tracking_) SetPushed(false);
  Invalidate();
}

void Button::OnCaptureChanged(Window* newCapture) {
  // Another window took the capture: the press ends without a click, and the later button-up is
  // ignored.
  if (tracking_ && newCapture != this) {
    tracking_ = false;
    SetPushed(false);
  }
  Window::OnCaptureChanged(newCapture);
}

}  // namespace plat
