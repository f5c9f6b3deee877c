// The window manager's full-screen state (EWMH _NET_WM_STATE_FULLSCREEN) for a window of ours.
#pragma once

struct SDL_Window;

namespace plat {

// Asks for the full-screen state of a window that is not mapped yet. A window manager then
// shows it over the whole monitor and above its panels while it or a window it owns has the
// focus; without one the request is ignored and the window keeps its own geometry. Does
// nothing for video drivers other than x11.
void AskForFullScreenState(SDL_Window* window);

}  // namespace plat
