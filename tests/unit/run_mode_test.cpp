// ChooseRunMode: which start is a saver copy, which window it draws into and whether it plays,
// for every combination of the options and the daemons' variables that decides it.
#include "app/run_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parse_words.h"

namespace {

TEST(RunMode, OptionsAndVariablesChooseTheModeWindowAndSound) {
  struct Case {
    std::vector<std::string> args;
    const char* saverWindow;  // XSCREENSAVER_WINDOW, null when unset
    const char* saverIndex;   // XSCREENSAVER_SAVER_INDEX, null when unset
    bool saver;
    unsigned long windowId;
    SaverSound sound;
    bool ownWindows = false;
    bool wallpaper = false;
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
      // --saver: windows of its own whatever the variable names, one process that plays with
      // --sound whatever the saver index.
      {{"--saver"}, nullptr, nullptr, true, 0, SaverSound::kOff, true},
      {{"-saver"}, "0x400001", "0", true, 0, SaverSound::kOff, true},
      {{"--saver", "--sound"}, nullptr, nullptr, true, 0, SaverSound::kOn, true},
      {{"--saver", "--sound"}, "0x400001", "3", true, 0, SaverSound::kOn, true},
      {{"--saver", "--display", "1", "--fish", "3"},
       nullptr,
       nullptr,
       true,
       0,
       SaverSound::kOff,
       true},
      // --wallpaper: the saver role behind the windows, silent even with --sound.
      {{"--wallpaper"}, nullptr, nullptr, true, 0, SaverSound::kOff, false, true},
      {{"-wallpaper", "--sound"}, "0x400001", "0", true, 0, SaverSound::kOff, false, true},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const std::string& a : c.args) label += a + " ";
    label += std::string("window=") + (c.saverWindow ? c.saverWindow : "(unset)") +
             " index=" + (c.saverIndex ? c.saverIndex : "(unset)");
    const RunChoice choice = ChooseRunMode(ParseOk(c.args), c.saverWindow, c.saverIndex);
    EXPECT_EQ(choice.saver, c.saver) << label;
    EXPECT_EQ(choice.windowId, c.windowId) << label;
    EXPECT_EQ(choice.sound, c.sound) << label;
    EXPECT_EQ(choice.ownWindows, c.ownWindows) << label;
    EXPECT_EQ(choice.wallpaper, c.wallpaper) << label;
    EXPECT_EQ(choice.warning, "") << label;
  }
}

// A variable that is set but names no window stops the start when it would choose the window
// (alone, or with --root): a misconfigured locker must not get the interactive program, nor a
// copy on some other window. Where an option chooses the window, or --window or --saver asks for
// windows of its own, the variable only gets a word.
// An empty variable counts as unset.
TEST(RunMode, AWindowVariableThatIsNoWindowIdStopsTheStartItWouldDecide) {
  for (const char* bad : {"0x", "0xZZ", "window", "garbage", "-5", "0", "0x100000000", " 12"}) {
    const std::string named = std::string("XSCREENSAVER_WINDOW=\"") + bad + "\"";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"--root"}, {"--root", "--sound"}}) {
      const RunChoice choice = ChooseRunMode(ParseOk(args), bad, "0");
      EXPECT_NE(choice.error.find(named), std::string::npos) << bad << ": " << choice.error;
      EXPECT_FALSE(choice.saver) << bad;
    }
    const RunChoice windowed = ChooseRunMode(ParseOk({"--window"}), bad, nullptr);
    EXPECT_EQ(windowed.error, "") << bad;
    EXPECT_FALSE(windowed.saver) << bad;
    EXPECT_NE(windowed.warning.find(named), std::string::npos) << windowed.warning;
    const RunChoice own = ChooseRunMode(ParseOk({"--saver"}), bad, nullptr);
    EXPECT_EQ(own.error, "") << bad;
    EXPECT_TRUE(own.saver && own.ownWindows) << bad;
    EXPECT_NE(own.warning.find(named), std::string::npos) << own.warning;
    const RunChoice wallpaper = ChooseRunMode(ParseOk({"--wallpaper"}), bad, nullptr);
    EXPECT_EQ(wallpaper.error, "") << bad;
    EXPECT_TRUE(wallpaper.saver && wallpaper.wallpaper) << bad;
    EXPECT_NE(wallpaper.warning.find(named), std::string::npos) << wallpaper.warning;
    const RunChoice given = ChooseRunMode(ParseOk({"--window-id", "0x1e00003"}), bad, nullptr);
    EXPECT_EQ(given.error, "") << bad;
    EXPECT_TRUE(given.saver) << bad;
    EXPECT_EQ(given.windowId, 0x1e00003ul) << bad;
    EXPECT_NE(given.warning.find(named), std::string::npos) << given.warning;
  }
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--root"}}) {
    const RunChoice empty = ChooseRunMode(ParseOk(args), "", nullptr);
    EXPECT_EQ(empty.error, "");
    EXPECT_EQ(empty.warning, "");
    EXPECT_EQ(empty.saver, !args.empty());
    EXPECT_EQ(empty.windowNamedBy, "");
  }
  // The saver copy names the variable when the server has no such window.
  EXPECT_EQ(ChooseRunMode(ParseOk({}), "0x400001", nullptr).windowNamedBy, "XSCREENSAVER_WINDOW");
  EXPECT_EQ(ChooseRunMode(ParseOk({"--window-id", "5"}), "0x400001", nullptr).windowNamedBy, "");
}

// --saver and --wallpaper take the Wayland host in a Wayland session, and SDL's windows under
// X11, where SDL is told to take X11 (XWayland), and for --saver on the one display named.
TEST(RunMode, TheSessionChoosesTheSurfaceHost) {
  struct Case {
    std::vector<std::string> args;
    const char* waylandDisplay;  // WAYLAND_DISPLAY, null when unset
    const char* waylandSocket;   // WAYLAND_SOCKET
    const char* videoDriver;     // SDL_VIDEODRIVER
    SurfaceHost host;
  };
  const Case cases[] = {
      {{"--saver"}, "wayland-1", nullptr, nullptr, SurfaceHost::kWaylandHost},
      {{"--saver"}, nullptr, "5", nullptr, SurfaceHost::kWaylandHost},
      {{"--saver"}, "wayland-1", nullptr, "wayland", SurfaceHost::kWaylandHost},
      {{"--saver"}, "wayland-1", nullptr, "wayland,x11", SurfaceHost::kWaylandHost},
      {{"--saver"}, "wayland-1", nullptr, "", SurfaceHost::kWaylandHost},
      {{"--wallpaper"}, "wayland-1", nullptr, nullptr, SurfaceHost::kWaylandHost},
      // X11, or XWayland asked for.
      {{"--saver"}, nullptr, nullptr, nullptr, SurfaceHost::kSdlWindows},
      {{"--saver"}, "", "", nullptr, SurfaceHost::kSdlWindows},
      {{"--saver"}, "wayland-1", nullptr, "x11", SurfaceHost::kSdlWindows},
      {{"--saver"}, "wayland-1", nullptr, "X11,wayland", SurfaceHost::kSdlWindows},
      {{"--wallpaper"}, nullptr, nullptr, nullptr, SurfaceHost::kSdlWindows},
      {{"--wallpaper"}, "wayland-1", nullptr, "x11", SurfaceHost::kSdlWindows},
      // One display named: SDL's window there.
      {{"--saver", "--display", "1"}, "wayland-1", nullptr, nullptr, SurfaceHost::kSdlWindows},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const std::string& a : c.args) label += a + " ";
    label += std::string("WAYLAND_DISPLAY=") + (c.waylandDisplay ? c.waylandDisplay : "(unset)") +
             " WAYLAND_SOCKET=" + (c.waylandSocket ? c.waylandSocket : "(unset)") +
             " SDL_VIDEODRIVER=" + (c.videoDriver ? c.videoDriver : "(unset)");
    EXPECT_EQ(ChooseSurfaceHost(ParseOk(c.args), c.waylandDisplay, c.waylandSocket, c.videoDriver),
              c.host)
        << label;
  }
}

}  // namespace
