// ParseCommandLine and the usage text, both from one table of the options.
#include "app/command_line.h"

#include <climits>

#include "fish/population.h"

namespace {

// Turns the program's arguments into a CommandLine and writes the help text, with the option table
// serving both. ParseCommandLine strips the dashes, looks the name up in the table, then sends a
// switch to TakeSwitch and a valued option to TakeValue, which checks the text before storing it.
// Results gather in a local CommandLine that reaches the caller only when everything has passed,
// so a failed parse leaves *out as it was. The --keep-... switches and the checks for options that
// exclude each other wait until all arguments are read, because they must hold in whatever order
// the options came. A new option needs an id, a table row and a case in TakeSwitch or TakeValue.
enum class OptionId {
  kWindow,
  kDisplay,
  kRoot,
  kWindowId,
  kSaver,
  kWallpaper,
  kFish,
  kBubbles,
  kNoBackdrop,
  kLight,
  kKeepFish,
  kKeepBubbles,
  kKeepLight,
  kSound,
  kMaxFps,
  kMsaa,
  kFullMesh,
  kSettings,
  kHelp,
  kVersion,
};

// What an option's value is.
enum class ValueKind {
  kNone,      // a switch
  kNumber,    // a decimal number from lo to hi
  kSamples,   // 0 or a power of two from 2 to 16
  kWindowId,  // an X window id, 0x... hex or decimal
};

// One row of the table. The parser goes by kind: lo and hi are checked for kNumber alone, since
// the accepted sample counts and window ids are fixed in TakeValue and ReadWindowId.
struct OptionEntry {
  OptionId id;
  const char* name;  // without the dashes
  ValueKind kind;
  const char* valueName;  // in the usage text
  int lo, hi;
  const char* help;
};

// In this order the usage text lists them.
const OptionEntry kOptions[] = {
    {OptionId::kWindow, "window", ValueKind::kNone, "", 0, 0,
     "an ordinary 1280x720 window, which can be resized"},
    {OptionId::kDisplay, "display", ValueKind::kNumber, "N", 0, INT_MAX,
     "only display N (0 is the primary one)"},
    {OptionId::kRoot, "root", ValueKind::kNone, "", 0, 0,
     "draw into the screensaver daemon's window, else the root"},
    {OptionId::kWindowId, "window-id", ValueKind::kWindowId, "ID", 0, 0,
     "draw into the X window ID (0x... or decimal)"},
    {OptionId::kSaver, "saver", ValueKind::kNone, "", 0, 0,
     "a screensaver of its own; a key, click or mouse move ends it"},
    {OptionId::kWallpaper, "wallpaper", ValueKind::kNone, "", 0, 0,
     "a live wallpaper behind the windows (Wayland); silent"},
    {OptionId::kFish, "fish", ValueKind::kNumber, "N", 0, kMaxFish,
     "N fish (0 to 50), spread evenly over the ten species"},
    {OptionId::kBubbles, "bubbles", ValueKind::kNumber, "N", 0, 110,
     "N bubbles in each of the three columns (0 to 110)"},
    {OptionId::kNoBackdrop, "no-backdrop", ValueKind::kNone, "", 0, 0,
     "no backdrop picture behind the fish"},
    {OptionId::kLight, "light", ValueKind::kNumber, "N", 0, 100,
     "light at N per cent (0 dark to 100 full)"},
    {OptionId::kKeepFish, "keep-fish", ValueKind::kNone, "", 0, 0,
     "the settings file's fish counts, whatever --fish says"},
    {OptionId::kKeepBubbles, "keep-bubbles", ValueKind::kNone, "", 0, 0,
     "the settings file's bubbles, whatever --bubbles says"},
    {OptionId::kKeepLight, "keep-light", ValueKind::kNone, "", 0, 0,
     "the settings file's light, whatever --light says"},
    {OptionId::kSound, "sound", ValueKind::kNone, "", 0, 0,
     "sound in screensaver mode too (from one copy)"},
    {OptionId::kMaxFps, "max-fps", ValueKind::kNumber, "N", 1, 64,
     "at most N frames a second (1 to 64)"},
    {OptionId::kMsaa, "msaa", ValueKind::kSamples, "N", 0, 16,
     "smooth edges with N samples a pixel: 0 (off), 2, 4, 8 or 16"},
    {OptionId::kFullMesh, "full-mesh", ValueKind::kNone, "", 0, 0,
     "every fish with its full mesh and all its faces drawn"},
    {OptionId::kSettings, "settings", ValueKind::kNone, "", 0, 0,
     "open the settings window (quillfin-settings) instead"},
    {OptionId::kHelp, "help", ValueKind::kNone, "", 0, 0, "show this text and exit (also -h)"},
    {OptionId::kVersion, "version", ValueKind::kNone, "", 0, 0, "show the version and exit"},
};

// Names must match in full, with no abbreviations; "h" is the one alias, so "--h" works as well as
// "-h". Null means there is no such option.
const OptionEntry* FindOption(const std::string& name) {
  for (const OptionEntry& entry : kOptions) {
    if (name == entry.name || (name == "h" && entry.id == OptionId::kHelp)) return &entry;
  }
  return nullptr;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The accepted values in words, for the error messages. An upper bound of INT_MAX means no real
// limit, so --display reads "0 or more" and --light "0 to 100".
std::string Range(const OptionEntry& entry) {
  if (entry.kind == ValueKind::kSamples) return "0, 2, 4, 8 or 16";
  if (entry.kind == ValueKind::kWindowId) return "0x... or decimal";
  if (entry.hi == INT_MAX) return std::to_string(entry.lo) + " or more";
  return std::to_string(entry.lo) + " to " + std::to_string(entry.hi);
}

// Digits in `base` only, with an optional leading minus for decimal; false when there are
// none or others. A value too large for the range comes back as `limit`.
bool ParseDigits(const std::string& text, int base, long long limit, long long* out) {
  std::size_t i = 0;
  // A minus is let through for decimals so that "-5" is reported as out of range instead of not a
  // number.
  const bool negative = base == 10 && !text.empty() && text[0] == '-';
  if (negative) ++i;
  // Catches both the empty text, as in "--fish=", and a lone "-".
  if (i == text.size()) return false;
  long long value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return false;
    }
    // Once the value passes limit, further digits are still checked but no longer added, which
    // keeps a long text from overflowing: with limit 2147483648, "99999999999" stops growing at
    // 9999999999. Callers therefore learn that the number is too large, not what it was.
    if (value <= limit) value = value * base + digit;  // stays above limit once there
  }
  *out = negative ? -value : value;
  return true;
}

// Two kinds of failure are kept apart so that TakeValue can word them differently; ParseWindowId
// folds them into false.
enum class WindowIdForm { kOk, kNotANumber, kOutOfRange };

// Reads hex after "0x" or "0X", else decimal, and writes *out only for kOk. A negative number
// counts as kNotANumber, while 0 and anything above 32 bits are kOutOfRange.
WindowIdForm ReadWindowId(const std::string& text, unsigned long* out) {
  // The prefix needs at least one character after it; a bare "0x" is read as decimal and fails at
  // the "x".
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  long long number = 0;
  if (!ParseDigits(hex ? text.substr(2) : text, hex ? 16 : 10, 0xFFFFFFFFLL, &number) ||
      number < 0) {
    return WindowIdForm::kNotANumber;
  }
  if (number == 0 || number > 0xFFFFFFFFLL) return WindowIdForm::kOutOfRange;
  *out = static_cast<unsigned long>(number);
  return WindowIdForm::kOk;
}

// Checks one value and stores it; false with the reason in *error.
bool TakeValue(const OptionEntry& entry, const std::string& text, CommandLine* out,
               std::string* error) {
  const std::string option = std::string("--") + entry.name;
  long long number = 0;
  // Window ids leave early: they may be hex and may exceed INT_MAX, so the int path below cannot
  // hold them.
  if (entry.kind == ValueKind::kWindowId) {
    unsigned long id = 0;
    switch (ReadWindowId(text, &id)) {
      case WindowIdForm::kNotANumber:
        *error = option + ": " + Quoted(text) + " is not a window id (0x... or decimal)";
        return false;
      case WindowIdForm::kOutOfRange:
        *error = option + ": " + text + " is not an X window id";
        return false;
      case WindowIdForm::kOk:
        break;
    }
    out->windowId = id;
    return true;
  }
  // The limit is one above INT_MAX so that a number too large for an int still fails the range
  // check, even for --display, whose hi is INT_MAX itself.
  if (!ParseDigits(text, 10, static_cast<long long>(INT_MAX) + 1, &number)) {
    *error = option + ": " + Quoted(text) + " is not a number (" + Range(entry) + ")";
    return false;
  }
  const bool samples = entry.kind == ValueKind::kSamples;
  const bool inRange =
      samples ? (number == 0 || number == 2 || number == 4 || number == 8 || number == 16)
              : (number >= entry.lo && number <= entry.hi);
  // The two wordings come out as "--msaa: 3 is not one of 0, 2, 4, 8 or 16" and "--light: 150 is
  // out of range (0 to 100)".
  if (!inRange) {
    *error = option + ": " + text + (samples ? " is not one of " : " is out of range (") +
             Range(entry) + (samples ? "" : ")");
    return false;
  }
  // The cast loses nothing, as the number has just been held to bounds that are ints.
  const int value = static_cast<int>(number);
  switch (entry.id) {
    case OptionId::kDisplay:
      out->display = value;
      break;
    case OptionId::kFish:
      out->scene.fishTotal = value;
      break;
    case OptionId::kBubbles:
      out->scene.bubblesPerColumn = value;
      break;
    case OptionId::kLight:
      out->scene.lightLevel = value;
      break;
    case OptionId::kMaxFps:
      out->maxFps = value;
      break;
    case OptionId::kMsaa:
      out->msaa = value;
      break;
    // An option with a value but no case here would be checked, accepted and then dropped without
    // a word.
    default:
      break;
  }
  return true;
}

// The --keep-... switches, which win over the value options wherever they stand: a settings
// tool that writes both a switch and its slider can then put them in any order.
struct Keeps {
  bool fish = false, bubbles = false, light = false;
};

// Records a switch. The --keep-... ones are only noted in *keeps, because a value option they
// cancel may still follow.
void TakeSwitch(OptionId id, CommandLine* out, Keeps* keeps) {
  switch (id) {
    case OptionId::kKeepFish:
      keeps->fish = true;
      break;
    case OptionId::kKeepBubbles:
      keeps->bubbles = true;
      break;
    case OptionId::kKeepLight:
      keeps->light = true;
      break;
    case OptionId::kWindow:
      out->window = true;
      break;
    case OptionId::kRoot:
      out->root = true;
      break;
    case OptionId::kSaver:
      out->saver = true;
      break;
    case OptionId::kWallpaper:
      out->wallpaper = true;
      break;
    case OptionId::kNoBackdrop:
      out->scene.hideBackdrop = true;
      break;
    case OptionId::kSound:
      out->sound = true;
      break;
    case OptionId::kFullMesh:
      out->fullMesh = true;
      break;
    case OptionId::kSettings:
      out->settings = true;
      break;
    case OptionId::kHelp:
      out->help = true;
      break;
    case OptionId::kVersion:
      out->version = true;
      break;
    default:
      break;
  }
}

}  // namespace

bool ParseCommandLine(int argc, const char* const argv[], CommandLine* out, std::string* error) {
  CommandLine parsed;
  Keeps keeps;
  // Every argument is read, even after --help or --version, so a mistake later on the line still
  // fails the parse.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // The screensaver daemons rewrite options to one dash, so one dash is as good as two.
    std::size_t dashes = 0;
    while (dashes < 2 && dashes < arg.size() && arg[dashes] == '-') ++dashes;
    // Refuses an empty argument, a bare "-" or "--", and a word without dashes. At most two dashes
    // are stripped, so "---window" goes on as "-window" and ends as an unknown option.
    if (dashes == 0 || dashes == arg.size()) {
      *error = "unexpected argument " + Quoted(arg);
      return false;
    }
    std::string name = arg.substr(dashes);
    std::optional<std::string> inlineValue;
    // Splits at the first "=" only; anything after it, further "=" included, belongs to the value.
    const std::size_t eq = name.find('=');
    if (eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name.erase(eq);
    }
    const OptionEntry* entry = FindOption(name);
    if (!entry) {
      *error = "unknown option " + Quoted(arg);
      return false;
    }
    const std::string option = std::string("--") + entry->name;
    if (entry->kind == ValueKind::kNone) {
      if (inlineValue) {
        *error = option + " takes no value";
        return false;
      }
      TakeSwitch(entry->id, &parsed, &keeps);
      continue;
    }
    if (!inlineValue && i + 1 >= argc) {
      *error = option + " needs a value (" + Range(*entry) + ")";
      return false;
    }
    // The next argument is taken as the value whatever it looks like, and ++i keeps the loop from
    // reading it again. In "--fish --light 5" the value of --fish is "--light", which is refused
    // as not a number.
    const std::string value = inlineValue ? *inlineValue : std::string(argv[++i]);
    if (!TakeValue(*entry, value, &parsed, error)) return false;
  }
  // Resetting after the loop makes "--keep-fish --fish 20" and the reverse order both leave
  // fishTotal unset. The cancelled value must still be valid: "--keep-fish --fish abc" is an
  // error.
  if (keeps.fish) parsed.scene.fishTotal.reset();
  if (keeps.bubbles) parsed.scene.bubblesPerColumn.reset();
  if (keeps.light) parsed.scene.lightLevel.reset();
  // In these checks an optional counts as soon as it was given, whatever its value, so
  // "--wallpaper --display 0" is refused too.
  if (parsed.window && (parsed.root || parsed.windowId)) {
    *error = "--window cannot be used with --root or --window-id";
    return false;
  }
  // --saver makes windows of its own; the others name where to draw instead.
  if (parsed.saver && (parsed.window || parsed.root || parsed.windowId)) {
    *error = "--saver cannot be used with --window, --root or --window-id";
    return false;
  }
  // The wallpaper covers every output there is, behind the windows.
  if (parsed.wallpaper &&
      (parsed.saver || parsed.window || parsed.root || parsed.windowId || parsed.display)) {
    *error = "--wallpaper cannot be used with --saver, --window, --root, --window-id or --display";
    return false;
  }
  *out = parsed;
  return true;
}

bool ParseWindowId(const std::string& text, unsigned long* out) {
  return ReadWindowId(text, out) == WindowIdForm::kOk;
}

std::string UsageText() {
  std::string text =
      "Usage: quillfin [OPTION]...\n"
      "A 3D aquarium. Without options it fills the screen: Escape quits, F1 shows\n"
      "the help text, a right click opens the menu.\n"
      "\n";
  for (const OptionEntry& entry : kOptions) {
    std::string left = std::string("  --") + entry.name;
    if (entry.kind != ValueKind::kNone) left += std::string(" ") + entry.valueName;
    // Pads the option to 20 columns so the help texts line up: "  --fish N" has 10 characters and
    // gains 10 blanks. resize would also cut a longer entry, so a new name and its value name must
    // stay under 20 with the leading "  --".
    left.resize(20, ' ');
    text += left + entry.help + "\n";
  }
  text +=
      "\n"
      "Options take one dash or two, and a value after a blank or '='; of a repeated\n"
      "option the last counts. --fish, --bubbles, --no-backdrop and --light change\n"
      "this run only: the settings file keeps its own values.\n";
  return text;
}

std::string VersionText() { return std::string("quillfin ") + QUILLFIN_VERSION; }
