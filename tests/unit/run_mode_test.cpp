// ChooseRunMode: which start is a saver copy, which window it draws into and whether it plays,
// for every combination of the options and the daemons' variables that decides it.
#include "app/run_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CommandLine Parsed(const std::vector<std::string>& words) {
  std::vector<const char*> argv{"quillfin"};
  for (const std::string& w : words) argv.push_back(w.c_str());
  CommandLine out;
  std::string error;
  EXPECT_TRUE(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &out, &error)) << error;
  return out;
}

TEST(RunMode, OptionsAndVariablesChooseTheModeWindowAndSound) {
  struct Case {
    std::vector<std::string> args;
    const char* saverWindow;  // XSCREENSAVER_WINDOW, null when unset
    const char* saverIndex;   // XSCREENSAVER_SAVER_INDEX, null when unset
    bool saver;
    unsigned long windowId;
    SaverSound sound;
  };
  const Case cases[] = {
      // The program of its own.
      {{}, nullptr, nullptr, false, 0, SaverSound::kOff},
      {{"--sound"}, nullptr, "0", false, 0, SaverSound::kOff},
      {{"--window"}, "0x400001", nullptr, false, 0, SaverSound::kOff},
      // The variable alone, hex or decimal.
      {{}, "0x400001", nullptr, true, 0x400001, SaverSound::kOff},
      {{}, "4194305", nullptr, true, 4194305, SaverSound::kOff},
      // --root: the variable, else the virtual root (0).
      {{"--root"}, "0x2a00007", nullptr, true, 0x2a00007, SaverSound::kOff},
      {{"--root"}, nullptr, nullptr, true, 0, SaverSound::kOff},
      {{"-root"}, "", nullptr, true, 0, SaverSound::kOff},
      // --window-id wins over both.
      {{"--window-id", "0x1e00003"}, "0x400001", nullptr, true, 0x1e00003, SaverSound::kOff},
      {{"--root", "--window-id", "77"}, "0x400001", nullptr, true, 77, SaverSound::kOff},
      // Sound: only with --sound, then by the saver index.
      {{"--root", "--sound"}, "0x400001", "0", true, 0x400001, SaverSound::kOn},
      {{"--root", "--sound"}, "0x400001", "1", true, 0x400001, SaverSound::kOff},
      {{"--root", "--sound"}, "0x400001", "12", true, 0x400001, SaverSound::kOff},
      {{"--root", "--sound"}, "0x400001", nullptr, true, 0x400001, SaverSound::kIfOnPrimaryDisplay},
      {{"--root", "--sound"}, "0x400001", "", true, 0x400001, SaverSound::kIfOnPrimaryDisplay},
      {{"--root", "--sound"}, "0x400001", "x", true, 0x400001, SaverSound::kIfOnPrimaryDisplay},
      {{"--root"}, "0x400001", "0", true, 0x400001, SaverSound::kOff},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const std::string& a : c.args) label += a + " ";
    label += std::string("window=") + (c.saverWindow ? c.saverWindow : "(unset)") +
             " index=" + (c.saverIndex ? c.saverIndex : "(unset)");
    const RunChoice choice = ChooseRunMode(Parsed(c.args), c.saverWindow, c.saverIndex);
    EXPECT_EQ(choice.saver, c.saver) << label;
    EXPECT_EQ(choice.windowId, c.windowId) << label;
    EXPECT_EQ(choice.sound, c.sound) << label;
    EXPECT_EQ(choice.warning, "") << label;
  }
}

// A variable that names no window is passed over with a warning: --root then falls back on
// the virtual root, and a start without options is the program of its own.
TEST(RunMode, AWindowVariableThatIsNoWindowIdIsIgnoredWithAWarning) {
  for (const char* bad : {"0x", "0xZZ", "window", "-5", "0", "0x100000000"}) {
    const RunChoice alone = ChooseRunMode(Parsed({}), bad, nullptr);
    EXPECT_FALSE(alone.saver) << bad;
    EXPECT_NE(alone.warning.find(std::string("XSCREENSAVER_WINDOW=\"") + bad + "\""),
              std::string::npos)
        << alone.warning;
    const RunChoice root = ChooseRunMode(Parsed({"--root"}), bad, nullptr);
    EXPECT_TRUE(root.saver) << bad;
    EXPECT_EQ(root.windowId, 0ul) << bad;
    EXPECT_FALSE(root.warning.empty()) << bad;
  }
}

}  // namespace
