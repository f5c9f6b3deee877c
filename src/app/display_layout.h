// Which windows the aquarium opens, and where: one borderless full-screen window on every
// display, only on the display --display names, or one ordinary window (--window).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/draw2d/rect.h"

// The size of the ordinary window --window opens, in pixels.
constexpr int kWindowedWidth = 1280;
constexpr int kWindowedHeight = 720;

// Where one of the windows that show the aquarium goes.
struct WindowPlacement {
  int display = 0;  // the index of the display it lies on, as SDL counts them
  // In screen pixels: the whole display, or the client area of the ordinary window. Empty when
  // the display list was: the window then takes what plat::Screen says.
  plat::Rect rect;
};

// The windows for `displays` (their bounds in SDL's order, the desktop's primary display
// first), primary window first: it alone shows the help text, the menu and the dialogs.
// - Full screen, all displays: one window per display, the first display's is primary. A
//   display lying wholly inside one listed before it (a mirrored monitor) gets none: it shows
//   that one's picture already.
// - `only` = N: one window on display N.
// - `windowed`: one window of kWindowedWidth x kWindowedHeight centred on display N, else on the
//   first display, but never starting left of or above it.
// False, with one line in *error that names the option, when display N is not there.
bool LayOutDisplays(const std::vector<plat::Rect>& displays, std::optional<int> only, bool windowed,
                    std::vector<WindowPlacement>* out, std::string* error);
