// ParseCommandLine: what each option sets, the forms the daemons use, and the one-line
// reasons for everything it refuses; the usage text lists exactly the options it accepts.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "parse_words.h"

namespace {

// Runs argument lists through the parser and checks the fields it fills, the limits it accepts and
// the exact text of its refusals. ParseOk serves lines that should be accepted and hands back the
// result, while Parse serves tests that need the return value, the error text or an output object
// prepared beforehand. Each test builds its own lines and shares no state with the others. The
// last test closes the loop by feeding the options named in the usage text back to the parser, so
// text and parser have to change together.
TEST(CommandLine, NoArgumentsIsTheStandaloneProgram) {
  const CommandLine c = ParseOk({});
  EXPECT_FALSE(c.help || c.version || c.window || c.root || c.sound || c.fullMesh);
  EXPECT_FALSE(c.display || c.windowId || c.msaa);
  // These hold optionals, so the test asks whether a value is present; a stored 0 would fail here
  // although it is falsy as a number.
  EXPECT_FALSE(c.scene.fishTotal || c.scene.bubblesPerColumn || c.scene.lightLevel);
  EXPECT_FALSE(c.scene.hideBackdrop);
  // A plain number rather than an optional: 0 can stand for "not given" because --max-fps accepts
  // nothing below 1.
  EXPECT_EQ(c.maxFps, 0);
}

TEST(CommandLine, EveryOptionSetsItsValue) {
  const CommandLine c = ParseOk({"--fish", "0", "--bubbles", "110", "--no-backdrop", "--light",
                                 "35", "--sound", "--max-fps", "64", "--msaa", "16", "--display",
                                 "1", "--root", "--window-id", "0x2a00007"});
  // A given 0 has to arrive as a value; an empty optional does not compare equal to 0.
  EXPECT_EQ(c.scene.fishTotal, 0);
  EXPECT_EQ(c.scene.bubblesPerColumn, 110);
  EXPECT_TRUE(c.scene.hideBackdrop);
  EXPECT_EQ(c.scene.lightLevel, 35);
  EXPECT_TRUE(c.sound);
  EXPECT_EQ(c.maxFps, 64);
  EXPECT_EQ(c.msaa, 16);
  EXPECT_EQ(ParseOk({"--msaa", "0"}).msaa, std::optional<int>(0)) << "off as asked, not unset";
  EXPECT_EQ(c.display, 1);
  EXPECT_TRUE(c.root);
  EXPECT_EQ(c.windowId, 0x2a00007ul);
  // --window and --wallpaper get lines of their own because each is refused beside the --root and
  // --window-id that c carries.
  EXPECT_TRUE(ParseOk({"--window"}).window);
  EXPECT_TRUE(ParseOk({"--full-mesh"}).fullMesh);
  EXPECT_TRUE(ParseOk({"--wallpaper", "--fish", "3"}).wallpaper);
  EXPECT_FALSE(c.wallpaper);
  EXPECT_TRUE(ParseOk({"--help"}).help);
  EXPECT_TRUE(ParseOk({"-h"}).help);
  EXPECT_TRUE(ParseOk({"--version"}).version);
}

// The daemons write "-fish 20" or "-root"; '=' and the last of a repeated option work too.
TEST(CommandLine, OneDashTwoDashesAndEqualsAllWork) {
  EXPECT_EQ(ParseOk({"-fish", "20"}).scene.fishTotal, 20);
  EXPECT_EQ(ParseOk({"--fish=20"}).scene.fishTotal, 20);
  EXPECT_EQ(ParseOk({"-fish=20"}).scene.fishTotal, 20);
  EXPECT_TRUE(ParseOk({"-root"}).root);
  EXPECT_TRUE(ParseOk({"-no-backdrop"}).scene.hideBackdrop);
  // Both spellings name one option, so the later 7 replaces the 3 across them.
  EXPECT_EQ(ParseOk({"--fish", "3", "-fish", "7"}).scene.fishTotal, 7);
}

// A --keep-... switch leaves its value to the settings file wherever it stands among the
// values; the others stay as given.
TEST(CommandLine, KeepSwitchesWinOverTheirValuesInAnyOrder) {
  struct Case {
    std::vector<std::string> words;
    // An empty optional means the field must come back unset. In the third row --fish ends at 7,
    // the later of 20 and 7, while --keep-bubbles drops the 3 given before it.
    std::optional<int> fish, bubbles, light;
  } cases[] = {
      {{"--keep-fish", "--fish", "7"}, {}, {}, {}},
      {{"--fish", "7", "--keep-fish"}, {}, {}, {}},
      {{"--fish=20", "--fish", "7", "--bubbles", "3", "--keep-bubbles"}, 7, {}, {}},
      {{"--light", "5", "-keep-light", "--bubbles", "3"}, {}, 3, {}},
      {{"--keep-fish", "--keep-bubbles", "--keep-light"}, {}, {}, {}},
      {{"--keep-light", "--fish", "0", "--light", "9"}, 0, {}, {}},
  };
  for (const Case& c : cases) {
    const CommandLine parsed = ParseOk(c.words);
    // Joins the words so that a failure shows which command line it came from.
    std::string line;
    for (const std::string& w : c.words) line += w + " ";
    EXPECT_EQ(parsed.scene.fishTotal, c.fish) << line;
    EXPECT_EQ(parsed.scene.bubblesPerColumn, c.bubbles) << line;
    EXPECT_EQ(parsed.scene.lightLevel, c.light) << line;
  }
  std::string error;
  CommandLine out;
  // A switch given a value with '=' is refused as a whole; the value is not silently dropped.
  EXPECT_FALSE(Parse({"--keep-fish=1"}, &out, &error));
  EXPECT_EQ(error, "--keep-fish takes no value");
}

TEST(CommandLine, WindowIdIsHexOrDecimal) {
  EXPECT_EQ(ParseOk({"--window-id", "0x1e00003"}).windowId, 0x1e00003ul);
  EXPECT_EQ(ParseOk({"--window-id", "0X1E00003"}).windowId, 0x1e00003ul);
  // 31457283 is 0x1e00003 in decimal, so both notations must give the same id.
  EXPECT_EQ(ParseOk({"--window-id", "31457283"}).windowId, 31457283ul);
  // The largest id accepted, all 32 bits set; one more, 0x100000000, is in the table of refusals.
  EXPECT_EQ(ParseOk({"-window-id=0xffffffff"}).windowId, 0xfffffffful);
}

TEST(CommandLine, RangesEndWhereTheyShould) {
  struct Edge {
    const char* option;
    // The limits are kept as text because they serve as argument words first and are turned into
    // numbers only to find their neighbours.
    const char* lowest;
    const char* highest;
  };
  for (const Edge& e : {Edge{"--fish", "0", "50"}, Edge{"--bubbles", "0", "110"},
                        Edge{"--light", "0", "100"}, Edge{"--max-fps", "1", "64"}}) {
    CommandLine out;
    std::string error;
    EXPECT_TRUE(Parse({e.option, e.lowest}, &out, &error)) << e.option << " " << error;
    EXPECT_TRUE(Parse({e.option, e.highest}, &out, &error)) << e.option << " " << error;
    // The values just outside the range: -1 and 51 for --fish, 0 and 65 for --max-fps.
    const std::string below = std::to_string(std::stoi(e.lowest) - 1);
    const std::string above = std::to_string(std::stoi(e.highest) + 1);
    EXPECT_FALSE(Parse({e.option, below}, &out, &error)) << e.option << " " << below;
    EXPECT_FALSE(Parse({e.option, above}, &out, &error)) << e.option << " " << above;
  }
}

// Every refusal names the option (or the word) and says what was wrong.
constexpr const char* kWallpaperAlone =
    "--wallpaper cannot be used with --saver, --window, --root, --window-id or --display";

TEST(CommandLine, RefusalsSayWhatWasWrong) {
  struct Case {
    // Needs at least one word, since words[0] labels a failure.
    std::vector<std::string> words;
    const char* error;
  };
  // Messages spell the option with two dashes even when the line used one, as "-fish=-3" shows. A
  // number too long for any integer type counts as out of range and is quoted as typed. Conflicts
  // read the same in either order, and when several apply --wallpaper is reported before --saver,
  // and --saver before --window.
  const Case cases[] = {
      {{"--fsh"}, "unknown option \"--fsh\""},
      {{"--fish"}, "--fish needs a value (0 to 50)"},
      {{"--fish", "ten"}, "--fish: \"ten\" is not a number (0 to 50)"},
      {{"--fish", "80"}, "--fish: 80 is out of range (0 to 50)"},
      {{"-fish=-3"}, "--fish: -3 is out of range (0 to 50)"},
      {{"--fish", "12abc"}, "--fish: \"12abc\" is not a number (0 to 50)"},
      {{"--fish", ""}, "--fish: \"\" is not a number (0 to 50)"},
      {{"--bubbles", "111"}, "--bubbles: 111 is out of range (0 to 110)"},
      {{"--light", "99999999999999999999"},
       "--light: 99999999999999999999 is out of range (0 to 100)"},
      {{"--max-fps", "0"}, "--max-fps: 0 is out of range (1 to 64)"},
      {{"--msaa", "3"}, "--msaa: 3 is not one of 0, 2, 4, 8 or 16"},
      {{"--display", "-1"}, "--display: -1 is out of range (0 or more)"},
      {{"--window-id", "0xg1"}, "--window-id: \"0xg1\" is not a window id (0x... or decimal)"},
      {{"--window-id", "0"}, "--window-id: 0 is not an X window id"},
      {{"--window-id", "0x100000000"}, "--window-id: 0x100000000 is not an X window id"},
      {{"--root=yes"}, "--root takes no value"},
      {{"fish"}, "unexpected argument \"fish\""},
      {{"-"}, "unexpected argument \"-\""},
      {{"--window", "--root"}, "--window cannot be used with --root or --window-id"},
      {{"--window-id", "0x400001", "--window"},
       "--window cannot be used with --root or --window-id"},
      // --saver makes windows of its own, the others name where to draw.
      {{"--saver", "--root"}, "--saver cannot be used with --window, --root or --window-id"},
      {{"-window-id=0x400001", "-saver"},
       "--saver cannot be used with --window, --root or --window-id"},
      {{"--window", "--saver"}, "--saver cannot be used with --window, --root or --window-id"},
      {{"--saver=1"}, "--saver takes no value"},
      // --wallpaper covers every output behind the windows, and nothing else.
      {{"--wallpaper", "--saver"}, kWallpaperAlone},
      {{"--window", "--wallpaper"}, kWallpaperAlone},
      {{"-wallpaper", "-root"}, kWallpaperAlone},
      {{"--wallpaper", "--window-id", "0x400001"}, kWallpaperAlone},
      {{"--wallpaper", "--display", "1"}, kWallpaperAlone},
      {{"--wallpaper=1"}, "--wallpaper takes no value"},
  };
  for (const Case& c : cases) {
    CommandLine out;
    // An empty line parses to 0, so a 7 that survives shows the parser neither reset the output
    // nor wrote to it before refusing.
    out.maxFps = 7;
    std::string error;
    EXPECT_FALSE(Parse(c.words, &out, &error)) << c.words[0];
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(out.maxFps, 7) << "a refused line leaves the result alone";
  }
}

// The usage text shows each option the parser takes, on a line of its own, and no other.
TEST(CommandLine, UsageTextListsExactlyTheAcceptedOptions) {
  std::istringstream lines(UsageText());
  std::string line;
  std::vector<std::string> listed;
  while (std::getline(lines, line)) {
    EXPECT_LE(line.size(), 80u) << line;
    // rfind from position 0 tests for a prefix; lines without two spaces and two dashes at the
    // start are headings or continuations and name no option.
    if (line.rfind("  --", 0) != 0) continue;
    std::istringstream words(line);
    std::string option, value;
    // The second word is either a placeholder for a value or already the start of the description;
    // only N and ID count as placeholders.
    words >> option >> value;
    listed.push_back(option);
    std::vector<std::string> argv{option};
    if (value == "N" || value == "ID") argv.push_back("2");
    CommandLine out;
    std::string error;
    EXPECT_TRUE(Parse(argv, &out, &error)) << line << ": " << error;
  }
  const std::vector<std::string> accepted{
      "--window",    "--display",      "--root",       "--window-id",   "--saver",
      "--wallpaper", "--fish",         "--bubbles",    "--no-backdrop", "--light",
      "--keep-fish", "--keep-bubbles", "--keep-light", "--sound",       "--max-fps",
      "--msaa",      "--full-mesh",    "--settings",   "--help",        "--version"};
  // Compares whole vectors, so order and repeats count too; a new option needs its entry here at
  // the same position as in the usage text.
  EXPECT_EQ(listed, accepted);
  EXPECT_EQ(VersionText(), std::string("quillfin ") + QUILLFIN_VERSION);
}

}  // namespace
