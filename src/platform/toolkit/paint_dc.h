// plat::PaintDc: a drawing context for painting one window of a software-drawn top-level
// window: its client origin at (0, 0), clipped to the part of it that its ancestors show.
#pragma once

#include "platform/draw2d/dc.h"

namespace plat {

class Window;

class PaintDc : public Dc {
 public:
  // Invalid (draws nothing) when the window has no software surface (a GL window, or one not
  // made yet).
  explicit PaintDc(Window& window);
};

}  // namespace plat
