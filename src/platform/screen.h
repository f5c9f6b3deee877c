// The size of the primary screen in pixels.
#pragma once

namespace plat {

class Screen {
 public:
  // The desktop size of the first display; 0 when video is not running and no offscreen size
  // was given.
  static int Width();
  static int Height();
  // Rendering with no display at all (an offscreen GL context) uses this size instead.
  static void SetOffscreenSize(int width, int height);
};

}  // namespace plat
