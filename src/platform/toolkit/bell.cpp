// MessageBeep: XBell on the X display SDL's window belongs to.
#include "platform/toolkit/bell.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/toolkit/window.h"

namespace plat {

void MessageBeep(Window* window) {
  SDL_Window* native = window && window->IsCreated() ? window->TopLevel()->NativeWindow() : nullptr;
  if (!native) native = SDL_GetKeyboardFocus();
  if (!native) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(native, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // 0: the bell's base volume, which the user sets (xset b).
  XBell(info.info.x11.display, 0);
  XFlush(info.info.x11.display);
}

}  // namespace plat
