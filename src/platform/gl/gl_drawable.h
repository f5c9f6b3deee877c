// plat::GlDrawable: the GL side of a window's device context. Choosing and setting its pixel
// format gives the window's top-level SDL window a GL drawable with those attributes.
#pragma once

#include "platform/gl/pixel_format.h"

namespace plat {

class Window;

class GlDrawable {
 public:
  explicit GlDrawable(Window& window) : window_(window) {}

  // A format number (> 0) for the closest format GL can give, 0 when there is no GL at all.
  int ChoosePixelFormat(const PixelFormat& want);
  // Makes the top-level SDL window with that format, trying a smaller depth buffer when the
  // driver has none of that size. Once set, a window keeps its format: setting another fails.
  bool SetPixelFormat(int format);
  // The format that was set (the request, not what the driver granted).
  const PixelFormat& Format() const { return format_; }

  Window& window() const { return window_; }

 private:
  Window& window_;
  PixelFormat chosen_;
  PixelFormat format_;
  int chosenNumber_ = 0;
  int setNumber_ = 0;
};

}  // namespace plat
