// The warning beep: the bell of the display the program's windows are on.
#pragma once

namespace plat {

class Window;

// Rings the bell of the display `window` (or, without one, the window with the keyboard) is
// on, at the user's bell volume. On X11 through SDL's own connection to the server; where SDL
// has no such display (Wayland, the dummy driver) nothing sounds.
void MessageBeep(Window* window);

}  // namespace plat
