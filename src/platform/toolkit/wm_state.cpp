// AskForFullScreenState: the _NET_WM_STATE property, set before the window is first mapped.
#include "platform/toolkit/wm_state.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace plat {

void AskForFullScreenState(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  // Appended: SDL may have put states of its own there when it made the window. A window
  // manager reads the property when the window is mapped, so no client message is needed.
  XChangeProperty(display, info.info.x11.window, state, XA_ATOM, 32, PropModeAppend,
                  reinterpret_cast<const unsigned char*>(&fullScreen), 1);
  XFlush(display);
}

}  // namespace plat
