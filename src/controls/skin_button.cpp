// CSkinButton: owner drawing through an off-screen surface, and the hover state that follows
// the mouse by holding the capture while the pointer is over the button.
#include "controls/skin_button.h"

#include "controls/offscreen_dc.h"
#include "platform/draw2d/dc.h"

CSkinButton::CSkinButton()
    : m_crFaceIdle(plat::sys::kButtonFace),
      m_crTextIdle(plat::sys::kButtonText),
      m_crFaceHot(plat::sys::kButtonFace),
      m_crTextHot(plat::sys::kButtonText) {}

void CSkinButton::PreSubclassWindow() {
  SetButtonStyle((GetButtonStyle() & 0xFF) | plat::kButtonOwnerDraw, true);
  Button::PreSubclassWindow();
}

void CSkinButton::DrawItem(const plat::DrawItemStruct& item) {
  COffscreenDC dc(*item.dc);
  const plat::Rect r = item.item;
  const bool pressed = (item.state & plat::kItemSelected) != 0;
  const bool disabled = (item.state & plat::kItemDisabled) != 0;
  const bool hot = m_bMouseOver == 1 || pressed;

  dc.FillRect(r, hot ? m_crFaceHot : m_crFaceIdle);

  if (pressed || m_bMouseOver == 1) {
    // Sunken: dark top-left and light bottom-right; raised the other way round.
    const plat::Colour first = pressed ? plat::sys::kButtonShadow : plat::sys::kButtonHighlight;
    const plat::Colour second = pressed ? plat::sys::kButtonHighlight : plat::sys::kButtonShadow;
    dc.SelectPen(plat::Pen::Solid(first));
    dc.MoveTo(r.left, r.bottom - 1);
    dc.LineTo(r.left, r.top);
    dc.LineTo(r.right, r.top);
    dc.SelectPen(plat::Pen::Solid(second));
    dc.MoveTo(r.left, r.bottom - 1);
    dc.LineTo(r.right - 1, r.bottom - 1);
    dc.LineTo(r.right - 1, r.top - 1);
  }

  const std::string& caption = Text();
  if (!caption.empty()) {
    plat::Rect box = r;
    if (pressed) box.Offset(1, 1);
    const plat::Font* previous = dc.SelectFont(GetFont());
    dc.SetTextColour(hot ? m_crTextHot : m_crTextIdle);
    dc.SetBackColour(hot ? m_crFaceHot : m_crFaceIdle);
    plat::Rect text = box;
    dc.DrawText(caption, &text, plat::kTextCalcRect | plat::kTextSingleLine);
    text.Offset((box.Width() - text.Width()) / 2, (box.Height() - text.Height()) / 2);
    dc.DrawStateText(text.left, text.top, caption, disabled);
    dc.SelectFont(previous);
  }
  // No focus rectangle: the flat look has none.
}

void CSkinButton::OnMouseMove(uint32_t flags, plat::Point pt) {
  Button::OnMouseMove(flags, pt);
  // Dragged in from outside with the button held: not hovered.
  if ((flags & plat::kMouseLeft) && m_bMouseOver == 0) return;
  plat::Window* owner = Owner() ? Owner() : Parent();
  if (GetCapture() != this && owner) {
    m_bMouseOver = 1;
    SetCapture();
    Invalidate(true);
    return;
  }
  if (ClientRect().Contains(pt)) return;
  if (m_bMouseOver == 1) {
    m_bMouseOver = 0;
    Invalidate(true);
  }
  if (!(flags & plat::kMouseLeft)) ReleaseCapture();
}

void CSkinButton::OnKillFocus(plat::Window* newFocus) {
  Button::OnKillFocus(newFocus);
  if (m_bMouseOver == 1) {
    m_bMouseOver = 0;
    Invalidate(true);
  }
}

void CSkinButton::OnCaptureChanged(plat::Window* newCapture) {
  // The raised edge stays until the mouse leaves or the focus moves. A capture another
  // window has just taken is that window's: it is not released here.
  if (m_bMouseOver == 1) Invalidate(true);
  Button::OnCaptureChanged(newCapture);
}
