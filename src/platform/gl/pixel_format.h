// What a window's GL drawable is asked to have.
#pragma once

namespace plat {

struct PixelFormat {
  bool doubleBuffer = true;
  int colorBits = 24;  // red + green + blue
  int alphaBits = 0;
  int depthBits = 24;
  int stencilBits = 0;
  int samples = 0;  // multisampling: samples a pixel, 0 for none
};

}  // namespace plat
