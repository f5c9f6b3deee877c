// plat::Button: push, default push, check box and owner-drawn buttons. A click (mouse or
// space bar) reaches the parent as a command with the kButtonClicked notification.
#pragma once
#include <cstdint>

#include "platform/toolkit/control_style.h"
#include "platform/toolkit/draw_item.h"
#include "platform/toolkit/window.h"

namespace plat {

enum ButtonMessage : uint32_t {
  kMsgButtonGetCheck = kMsgControlFirst,  // result: kUnchecked, kChecked or kIndeterminate
  kMsgButtonSetCheck,                     // wParam: the new check state
  kMsgButtonSetStyle,                     // wParam: ButtonStyle, lParam: 1 to repaint
};

enum ButtonCheck : int { kUnchecked = 0, kChecked = 1, kIndeterminate = 2 };

class Button : public Window {
 public:
  // The ButtonStyle type bits of the window style.
  uint32_t GetButtonStyle() const { return ControlStyleOf(Style()) & 0xFF; }
  void SetButtonStyle(uint32_t style, bool redraw = true);
  int GetCheck();
  void SetCheck(int check);
  // The button is held down (mouse or space bar) with the pointer over it.
  bool IsPushed() const { return pushed_; }
  bool IsOwnerDraw() const { return (GetButtonStyle() & kButtonTypeMask) == kButtonOwnerDraw; }
  bool IsCheckBox() const;

  int64_t WindowProc(const Message& msg) override;

 protected:
  // Paints an owner-drawn button; the default draws nothing.
  virtual void DrawItem(const DrawItemStruct& item);
  // The check state messages; a derived button may keep the state itself.
  virtual int64_t OnSetCheck(uint64_t wParam);
  virtual int64_t OnGetCheck();

  bool PreCreateWindow(CreateStruct& cs) override;
  void OnPaint() override;
  void OnLButtonDown(uint32_t flags, Point pt) override;
  void OnLButtonUp(uint32_t flags, Point pt) override;
  void OnMouseMove(uint32_t flags, Point pt) override;
  void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
  void OnKeyUp(uint32_t key, uint32_t repeat, uint32_t flags) override;
  void OnSetFocus(Window* oldFocus) override;
  void OnKillFocus(Window* newFocus) override;
  void OnCaptureChanged(Window* newCapture) override;

  // Toggles an automatic check box and tells the parent.
  void Clicked();

 private:
  void PaintClassic(Dc& dc);
  void SetPushed(bool pushed);

  bool tracking_ = false;  // the left button went down on this button and is still held
  bool spaceDown_ = false;
  bool pushed_ = false;
  int check_ = kUnchecked;
};

}  // namespace plat
