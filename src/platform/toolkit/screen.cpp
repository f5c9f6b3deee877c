// Displays and the home display from SDL's display bounds.
#include "platform/toolkit/screen.h"

#include <SDL.h>

namespace plat {
namespace {

// Asks SDL about the displays afresh on each call and keeps only the home index and the offscreen
// size between calls. Bounds takes the offscreen size when both its sides are positive, and the
// home display otherwise. Each query checks first that video is running, so early calls get empty
// or false answers.
int g_offscreenWidth = 0;
int g_offscreenHeight = 0;
int g_home = 0;

// On failure the rectangle is left untouched, which is how Displays gets its empty entries.
bool DisplayBounds(int index, Rect* out) {
  SDL_Rect r{};
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDisplayBounds(index, &r) != 0) return false;
  *out = {r.x, r.y, r.x + r.w, r.y + r.h};
  return true;
}

}  // namespace

std::vector<Rect> Screen::Displays() {
  std::vector<Rect> displays;
  const int count = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetNumVideoDisplays() : 0;
  for (int i = 0; i < count; ++i) {
    Rect r;  // stays empty if SDL cannot say, so the indices stay SDL's
    DisplayBounds(i, &r);
    displays.push_back(r);
  }
  return displays;
}

void Screen::SetHome(int index) { g_home = index; }

Rect Screen::Bounds() {
  if (g_offscreenWidth > 0 && g_offscreenHeight > 0)
    return {0, 0, g_offscreenWidth, g_offscreenHeight};
  Rect r;
  if (!DisplayBounds(g_home, &r)) return Rect{};
  return r;
}

int Screen::Width() { return Bounds().Width(); }
int Screen::Height() { return Bounds().Height(); }

bool Screen::IsWayland() {
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetCurrentVideoDriver() : nullptr;
  return driver && SDL_strcmp(driver, "wayland") == 0;
}

void Screen::SetOffscreenSize(int width, int height) {
  g_offscreenWidth = width;
  g_offscreenHeight = height;
}

}  // namespace plat
