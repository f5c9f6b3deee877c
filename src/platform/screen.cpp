// Screen size from SDL's desktop display mode.
#include "platform/screen.h"

#include <SDL.h>

namespace plat {
namespace {

// Each dimension is answered by a positive offscreen size if one was given, and otherwise by
// asking SDL about display 0 again at each call.
int g_offscreenWidth = 0;
int g_offscreenHeight = 0;

SDL_DisplayMode DesktopMode() {
  SDL_DisplayMode mode{};
  // A failed query reports 0 by 0, which callers can tell from a real screen.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDesktopDisplayMode(0, &mode) != 0) {
    mode.w = mode.h = 0;
  }
  return mode;
}

}  // namespace

int Screen::Width() { return g_offscreenWidth > 0 ? g_offscreenWidth : DesktopMode().w; }
int Screen::Height() { return g_offscreenHeight > 0 ? g_offscreenHeight : DesktopMode().h; }

void Screen::SetOffscreenSize(int width, int height) {
  g_offscreenWidth = width;
  g_offscreenHeight = height;
}

}  // namespace plat
