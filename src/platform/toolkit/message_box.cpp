// MessageBox: layout, painting, the ways to dismiss it and its nested loop.
#include "platform/toolkit/message_box.h"

#include <algorithm>

#include "platform/draw2d/colour.h"
#include "platform/draw2d/edge.h"
#include "platform/draw2d/font.h"
#include "platform/toolkit/app.h"
#include "platform/toolkit/paint_dc.h"
#include "platform/toolkit/screen.h"

namespace plat {
namespace {

constexpr int kMargin = 12;     // around the icon and the text, and below the button
constexpr int kIconGap = 12;    // between the icon and the text
constexpr int kButtonGap = 14;  // between the text and the button
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kMinimumWidth = 160;  // wide enough for a caption to be read
constexpr unsigned kTextFormat = kTextLeft | kTextNoPrefix;

}  // namespace

MessageBox::Layout MessageBox::LayoutFor(const std::string& text, const Font& font, int maxWidth,
                                         MessageIcon icon) {
  Size t;
  if (font.IsOpen()) {
    // One line per '\n'; an empty line still takes a line's height.
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = text.find('\n', start);
      const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
      t.cx = std::max(t.cx, font.Measure(line).cx);
      t.cy += font.Height();
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  Layout l;
  // The icon stands at the left; the text beside it is centred on it when it is shorter.
  const int iconSide = icon == MessageIcon::kNone ? 0 : kMessageIconSize;
  const int textLeft = kMargin + (iconSide ? iconSide + kIconGap : 0);
  const int contentHeight = std::max(t.cy, iconSide);
  const int width =
      std::min(std::max({t.cx + textLeft + kMargin, kButtonWidth + 2 * kMargin, kMinimumWidth}),
               std::max(maxWidth, kButtonWidth + 2 * kMargin));
  if (iconSide) {
    const int top = kMargin + (contentHeight - iconSide) / 2;
    l.icon = {kMargin, top, kMargin + iconSide, top + iconSide};
  }
  const int textTop = kMargin + (contentHeight - t.cy) / 2;
  l.text = {std::min(textLeft, width - kMargin), textTop, width - kMargin, textTop + t.cy};
  const int buttonLeft = (width - kButtonWidth) / 2;
  const int buttonTop = kMargin + contentHeight + kButtonGap;
  l.button = {buttonLeft, buttonTop, buttonLeft + kButtonWidth, buttonTop + kButtonHeight};
  l.client = {width, l.button.bottom + kMargin};
  return l;
}

int MessageBox::Show(Window* owner, const std::string& text, const std::string& caption) {
  return ShowWithIcon(owner, text, caption, MessageIcon::kNone);
}

int MessageBox::ShowWithIcon(Window* owner, const std::string& text, const std::string& caption,
                             MessageIcon icon) {
  App* app = App::Current();
  if (!app) return 0;
  Window* oldFocus = Window::GetFocus();
  MessageBox box(text, icon);
  const int screenWidth = Screen::Width();
  box.layout_ =
      LayoutFor(text, Font::DialogFont(), screenWidth > 0 ? screenWidth - 40 : 1024, icon);
  const Rect rect{0, 0, box.layout_.client.cx, box.layout_.client.cy};
  // Owned by the owner's top-level window: centred over it when it shows, and gone with it.
  Window* ownerWindow = owner && owner->IsCreated() ? owner : nullptr;
  if (!box.Create(caption, kStyleCaption | kStyleSysMenu, rect, ownerWindow, 0)) return 0;
  box.CenterWindow();
  box.ShowWindow(ShowCommand::kShow);
  const int result = box.NativeWindow() ? app->RunModalLoop(box) : 0;
  box.ShowWindow(ShowCommand::kHide);
  box.DestroyWindow();
  // The keyboard goes back where it was, as after a menu: its window becomes the active one
  // again, with the X input focus, and takes the focus.
  if (oldFocus && oldFocus->IsCreated() && oldFocus->IsWindowVisible()) {
    oldFocus->TopLevel()->ShowWindow(ShowCommand::kShow);
    oldFocus->SetFocus();
  }
  return result;
}

bool MessageBox::PreCreateWindow(CreateStruct& cs) {
  cs.wndClass.cursor = CursorKind::kArrow;
  cs.wndClass.hasBackground = true;
  cs.wndClass.background = sys::kButtonFace;
  return Window::PreCreateWindow(cs);
}

void MessageBox::OnPaint() {
  PaintDc dc(*this);
  if (!dc.IsValid()) return;
  dc.FillRect(ClientRect(), sys::kButtonFace);
  DrawMessageIcon(dc, layout_.icon.left, layout_.icon.top, icon_);
  dc.SelectFont(&Font::DialogFont());
  dc.SetBackgroundMode(BackgroundMode::kTransparent);
  dc.SetTextColour(sys::kWindowText);
  Rect text = layout_.text;
  dc.DrawText(text_, &text, kTextFormat);
  DrawButton(dc);
}

// A classic raised push button with the black border of the default button; sunken while held.
void MessageBox::DrawButton(Dc& dc) const {
  Rect face = layout_.button;
  face.Inflate(-1, -1);
  dc.FillRect(face, sys::kButtonFace);
  Rect label = DrawPushButtonFrame(dc, layout_.button, true, pressed_);
  dc.SetTextColour(sys::kButtonText);
  dc.DrawText("OK", &label, kTextCenter | kTextVCenter | kTextSingleLine | kTextNoPrefix);
}

void MessageBox::Dismiss() {
  if (App* app = App::Current()) app->EndModalLoop(*this, kIdOk);
}

void MessageBox::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
  if (key == kKeyReturn || key == kKeyEscape || key == kKeySpace) {
    Dismiss();
    return;
  }
  Window::OnKeyDown(key, repeat, flags);
}

void MessageBox::OnLButtonDown(uint32_t, Point pt) {
  if (!layout_.button.Contains(pt)) return;
  tracking_ = pressed_ = true;
  SetCapture();
  Invalidate(false);
}

void MessageBox::OnMouseMove(uint32_t, Point pt) {
  if (!tracking_) return;
  const bool over = layout_.button.Contains(pt);
  if (over != pressed_) {
    pressed_ = over;
    Invalidate(false);
  }
}

void MessageBox::OnLButtonUp(uint32_t, Point pt) {
  if (!tracking_) return;
  const bool clicked = layout_.button.Contains(pt);
  ReleaseCapture();
  if (clicked) Dismiss();
}

void MessageBox::OnCaptureChanged(Window*) {
  if (tracking_ || pressed_) Invalidate(false);
  tracking_ = pressed_ = false;
}

void MessageBox::OnClose() { Dismiss(); }

}  // namespace plat
