// The displays SDL shows, and the one the program's own windows keep to (its home display).
#pragma once
#include <vector>

#include "platform/draw2d/rect.h"

namespace plat {

class Screen {
 public:
  // The bounds of every display in screen pixels, in SDL's order: on X11 the desktop's primary
  // monitor comes first. Empty when video is not running.
  static std::vector<Rect> Displays();
  // The display whose bounds Bounds() gives: frames, dialogs, menus and message boxes centre
  // and keep to it. Display 0 until chosen; an index SDL does not know gives empty bounds.
  static void SetHome(int index);
  // The home display's bounds; with an offscreen size, that size at (0, 0). Empty when video is
  // not running and no offscreen size was given.
  static Rect Bounds();
  // Its width and height (0 when Bounds() is empty).
  static int Width();
  static int Height();
  // Rendering with no display at all (an offscreen GL context) uses this size instead.
  static void SetOffscreenSize(int width, int height);
  // Whether SDL shows the windows through a Wayland compositor, which tells a program neither
  // where its windows are nor lets it place them: the compositor puts every window itself.
  static bool IsWayland();
};

}  // namespace plat
