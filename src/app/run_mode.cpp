// ChooseRunMode: the command line and the daemons' variables to a run mode, a window and a sound.
#include "app/run_mode.h"

#include <algorithm>
#include <cctype>

namespace {

// The saver index as a number; false when it is unset, empty or not a decimal number, which
// counts as no index at all.
bool ReadSaverIndex(const char* text, long* out) {
  if (!text || !*text) return false;
  long value = 0;
  for (const char* c = text; *c; ++c) {
    if (*c < '0' || *c > '9') return false;
    if (value < 1000000) value = value * 10 + (*c - '0');
  }
  *out = value;
  return true;
}

bool IsSet(const char* value) { return value && *value; }

// SDL takes the drivers of SDL_VIDEODRIVER in the order listed, separated by commas, and
// whatever their case.
bool AsksX11First(const char* videoDriver) {
  if (!IsSet(videoDriver)) return false;
  std::string first = videoDriver;
  first.erase(std::min(first.find(','), first.size()));
  for (char& c : first) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return first == "x11";
}

SaverSound ChooseSound(bool soundAsked, const char* saverIndex) {
  if (!soundAsked) return SaverSound::kOff;
  long index = 0;
  if (!ReadSaverIndex(saverIndex, &index)) return SaverSound::kIfOnPrimaryDisplay;
  return index == 0 ? SaverSound::kOn : SaverSound::kOff;
}

}  // namespace

RunChoice ChooseRunMode(const CommandLine& options, const char* saverWindow,
                        const char* saverIndex) {
  RunChoice choice;
  unsigned long fromEnvironment = 0;
  const bool windowSet = saverWindow && *saverWindow;
  const bool unusable = windowSet && !ParseWindowId(saverWindow, &fromEnvironment);
  // The variable decides unless an option says which window to take, or --window or --saver
  // asks for windows of our own: then a bad value only gets a word.
  const bool decides = !options.windowId && !options.window && !options.saver && !options.wallpaper;
  if (unusable) {
    const std::string named = std::string("XSCREENSAVER_WINDOW=\"") + saverWindow +
                              "\" is not a window id (0x... or decimal)";
    if (decides) {
      choice.error = named;
      return choice;
    }
    choice.warning = named + "; ignored";
  }
  if (options.wallpaper) {
    choice.saver = true;
    choice.wallpaper = true;
    return choice;
  }
  if (options.saver) {
    choice.saver = true;
    choice.ownWindows = true;
    choice.sound = options.sound ? SaverSound::kOn : SaverSound::kOff;
    return choice;
  }
  if (options.windowId) {
    choice.saver = true;
    choice.windowId = *options.windowId;
  } else if (options.root || (windowSet && !unusable && !options.window)) {
    choice.saver = true;
    choice.windowId = fromEnvironment;
    if (windowSet) choice.windowNamedBy = "XSCREENSAVER_WINDOW";
  }
  if (choice.saver) choice.sound = ChooseSound(options.sound, saverIndex);
  return choice;
}

SurfaceHost ChooseSurfaceHost(const CommandLine& options, const char* waylandDisplay,
                              const char* waylandSocket, const char* videoDriver) {
  if (!IsSet(waylandDisplay) && !IsSet(waylandSocket)) return SurfaceHost::kSdlWindows;
  if (AsksX11First(videoDriver)) return SurfaceHost::kSdlWindows;
  if (options.saver && options.display) return SurfaceHost::kSdlWindows;
  return SurfaceHost::kWaylandHost;
}
