// plat::MessageBox: a modal box with a caption, a text of one or more lines, an icon beside it
// if asked for, and an OK button, drawn in software. It runs a nested loop on the one queue, so
// the windows under it keep their timers and paints while it waits.
#pragma once
#include <string>

#include "platform/draw2d/rect.h"
#include "platform/toolkit/message_icon.h"
#include "platform/toolkit/window.h"

namespace plat {

class Font;

class MessageBox : public Window {
 public:
  static constexpr int kIdOk = 1;

  // Shows the box centred over its owner (or the screen) and waits until Return, Escape, Space, a
  // click on OK or the window's close box dismisses it. Input to every other window is ignored
  // meanwhile. Returns kIdOk, or 0 when no box could be shown.
  static int Show(Window* owner, const std::string& text, const std::string& caption);
  // The same with `icon` to the left of the text.
  static int ShowWithIcon(Window* owner, const std::string& text, const std::string& caption,
                          MessageIcon icon);

  // Where the parts of a box for `text` go: the client size, the icon (empty without one), the
  // text box and the button.
  struct Layout {
    Size client;
    Rect icon;
    Rect text;
    Rect button;
  };
  static Layout LayoutFor(const std::string& text, const Font& font, int maxWidth,
                          MessageIcon icon = MessageIcon::kNone);

 protected:
  bool PreCreateWindow(CreateStruct& cs) override;
  void OnPaint() override;
  void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
  void OnLButtonDown(uint32_t flags, Point pt) override;
  void OnMouseMove(uint32_t flags, Point pt) override;
  void OnLButtonUp(uint32_t flags, Point pt) override;
  void OnCaptureChanged(Window* newCapture) override;
  void OnClose() override;

 private:
  MessageBox(const std::string& text, MessageIcon icon) : text_(text), icon_(icon) {}
  void Dismiss();
  void DrawButton(class Dc& dc) const;

  std::string text_;
  MessageIcon icon_;
  Layout layout_;
  bool tracking_ = false;  // the left button went down on OK and is still held
  bool pressed_ = false;   // ... and the mouse is over OK now
};

}  // namespace plat
