// plat::Static: a static text. With kStaticNotify a click reaches the parent as a command
// with kStaticClicked; without it the mouse goes through to the window below.
#pragma once
#include "platform/toolkit/control_style.h"
#include "platform/toolkit/window.h"

namespace plat {

class Static : public Window {
 public:
  bool IsMouseTransparent() const override;

 protected:
  bool PreCreateWindow(CreateStruct& cs) override;
  void OnPaint() override;
  void OnLButtonDown(uint32_t flags, Point pt) override;
};

}  // namespace plat
