// Which way a start runs: as the program of its own (full screen or --window), or as a saver copy
// drawing into a screensaver daemon's window, chosen from the command line and the variables the
// daemons set.
#pragma once
#include <string>

#include "app/command_line.h"

// Whether a saver copy plays the ambient sound.
enum class SaverSound {
  kOff,
  kOn,
  // --sound, and no XSCREENSAVER_SAVER_INDEX to tell the copies apart: the copy on the primary
  // display plays, the others stay silent.
  kIfOnPrimaryDisplay,
};

struct RunChoice {
  bool saver = false;  // the saver role; otherwise the program of its own
  // --saver: the saver role in full-screen windows of its own rather than a daemon's window.
  bool ownWindows = false;
  // --wallpaper: the saver role behind the windows, on the background layer of every output of a
  // Wayland compositor; never ended by input, never any sound.
  bool wallpaper = false;
  // The X window a saver copy draws into; 0 for --root without XSCREENSAVER_WINDOW, which means
  // the virtual root (the __SWM_VROOT window), else the real root.
  unsigned long windowId = 0;
  SaverSound sound = SaverSound::kOff;
  // Set when a variable was not usable and was ignored; the caller logs it.
  std::string warning;
  // Set when XSCREENSAVER_WINDOW would choose the window but is no window id: nothing may run
  // then, neither a saver copy (there is no window to draw into) nor the program of its own (a
  // locker would get an interactive window). The caller logs it and ends with status 1.
  std::string error;
  // "XSCREENSAVER_WINDOW" when the window came from that variable, for the saver copy to name
  // it when the server has no such window; "" otherwise.
  std::string windowNamedBy;
};

// --saver (which the command line keeps apart from --window, --root and --window-id) wins, then
// --window-id, then --root (with XSCREENSAVER_WINDOW as its window when that is set), then
// XSCREENSAVER_WINDOW alone, unless --window asks for a window of our own. An empty variable
// counts as unset. `saverWindow` and
// `saverIndex` are the values of XSCREENSAVER_WINDOW and XSCREENSAVER_SAVER_INDEX, null when
// unset. A saver copy is silent unless --sound is given, and then only the copy with saver index
// 0 plays (or, without an index, the one on the primary display); --saver, one process for
// every display, plays with --sound whatever the index.
RunChoice ChooseRunMode(const CommandLine& options, const char* saverWindow,
                        const char* saverIndex);

// What --saver and --wallpaper draw in: the surfaces of the program's own Wayland host, or
// SDL's full-screen windows.
enum class SurfaceHost { kSdlWindows, kWaylandHost };

// The Wayland host where the session is Wayland's: WAYLAND_DISPLAY or WAYLAND_SOCKET set (a
// connection handed over) and SDL_VIDEODRIVER not asking for x11 first. --saver --display N
// keeps SDL's window on that one display; the host covers every output. The arguments are the
// values of those variables, null when unset; an empty one counts as unset.
SurfaceHost ChooseSurfaceHost(const CommandLine& options, const char* waylandDisplay,
                              const char* waylandSocket, const char* videoDriver);
