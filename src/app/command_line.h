// The command line: every option the program takes, parsed and checked before anything starts.
#pragma once
#include <optional>
#include <string>

#include "settings/settings_overrides.h"

struct CommandLine {
  bool help = false;      // --help: the usage text on standard output, then the end
  bool version = false;   // --version
  bool settings = false;  // --settings: the settings program runs in the aquarium's place
  // Where the aquarium is drawn.
  bool window = false;                    // --window: an ordinary, resizable window
  std::optional<int> display;             // --display N: only display N, counted from 0
  bool root = false;                      // --root: the daemon's window, else the root window
  std::optional<unsigned long> windowId;  // --window-id ID: this X window
  // --saver: a screensaver in full-screen windows of its own, which ends on the user's hand
  bool saver = false;
  // --wallpaper: the aquarium behind the windows on every output of a Wayland compositor
  bool wallpaper = false;
  // What is drawn, for this run only.
  // --fish, --bubbles, --no-backdrop, --light; --keep-fish, --keep-bubbles and --keep-light
  // leave the first, second and fourth unset wherever they stand.
  SettingsOverrides scene;
  bool sound = false;       // --sound: sound in screensaver mode too
  int maxFps = 0;           // --max-fps N: at most N frames a second; 0 keeps the 64 Hz pace
  std::optional<int> msaa;  // --msaa N: N samples a pixel, 0 for none; unset: the renderer's own
  bool fullMesh = false;    // --full-mesh: every fish with its full mesh, all faces drawn
};

// Parses argv[1] to argv[argc - 1]. An option takes one dash or two, and its value as the
// next argument or after '=' ("--fish 20", "-fish=20"). False for an unknown option or a bad
// value, with one line in *error that names the option and what was wrong.
bool ParseCommandLine(int argc, const char* const argv[], CommandLine* out, std::string* error);

// An X window id as the command line and the daemons' environment give it: "0x" (or "0X") and
// hex digits, or decimal digits; false for anything else, 0, or a value above 32 bits.
bool ParseWindowId(const std::string& text, unsigned long* out);

// The --help text: what the program is, then every option on a line of its own.
std::string UsageText();
// "quillfin " and the version.
std::string VersionText();
