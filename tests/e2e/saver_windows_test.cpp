// The saver in windows of its own (--saver), as xss-lock's notifier and similar daemons start
// it: a full-screen window on every display (in the full-screen state under a window manager)
// showing the scene from its first frame, the settings file read and left as it was, no lock kept
// from the program of its own; it ends with status 0 on a key, a click or the pointer moved away,
// not on the shake of a hand resting on the mouse, and by the signal on SIGTERM. It plays sound
// only with --sound.
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "fault_support.h"
#include "stand_in_daemon.h"
#include "window_manager_support.h"

namespace {

using Clock = std::chrono::steady_clock;
using e2e::Ms;

std::string Describe(const e2e::PictureFacts& f) {
  return "mean luma " + std::to_string(f.meanLuma) + ", white " + std::to_string(f.whiteFraction) +
         ", colours " + std::to_string(f.distinctColours) + ", dark cells " +
         std::to_string(f.darkCells);
}

// The program's viewable windows once there are `count`, left to right.
std::vector<e2e::WindowInfo> WaitForWindows(e2e::Session& s, std::size_t count) {
  std::vector<e2e::WindowInfo> windows;
  const auto deadline = Clock::now() + e2e::kStartTimeout;
  do {
    windows = s.FindWindows(e2e::kTitle);
    if (windows.size() >= count) break;
    std::this_thread::sleep_for(Ms{50});
  } while (Clock::now() < deadline);
  std::sort(windows.begin(), windows.end(),
            [](const e2e::WindowInfo& a, const e2e::WindowInfo& b) { return a.x < b.x; });
  return windows;
}

// The part of a screenshot that one window covers.
e2e::Image Crop(const e2e::Image& from, const e2e::WindowInfo& w) {
  e2e::Image part;
  part.width = w.width;
  part.height = w.height;
  for (int y = w.y; y < w.y + w.height; ++y) {
    const auto row = from.rgb.begin() + (static_cast<long>(y) * from.width + w.x) * 3;
    part.rgb.insert(part.rgb.end(), row, row + static_cast<long>(w.width) * 3);
  }
  return part;
}

// One display: the window covers it, the first frame on the screen is already the scene (at
// one frame a second it stays up long enough to be seen), the user's settings file is read and
// left byte for byte, and the program of its own starts beside it, as no lock is held. SIGTERM
// ends it by the signal, with its scratch folder gone.
TEST(SaverWindows, CoverTheScreenFromTheFirstFrameAndLeaveTheSettingsAndTheLockAlone) {
  e2e::Session s(1280, 720);
  ASSERT_TRUE(s.ok()) << s.error();
  ASSERT_EQ(mkdir(s.PlatformFolder().c_str(), 0700), 0);
  ASSERT_TRUE(e2e::WriteFile(s.SettingsPath(), e2e::UserSettings()));
  const pid_t pid = s.Launch({}, {"--saver", "--max-fps", "1"});
  ASSERT_GT(pid, 0);
  const auto deadline = Clock::now() + e2e::kStartTimeout;
  e2e::PictureFacts first;
  do {
    first = e2e::Judge(s.Capture());
    if (first.darkCells < 16) break;  // something was drawn
    std::this_thread::sleep_for(Ms{10});
  } while (Clock::now() < deadline);
  s.Screenshot("saver-first-frame");
  ASSERT_LT(first.darkCells, 16) << "nothing was drawn";
  EXPECT_FALSE(e2e::LooksFoggedWhite(first)) << Describe(first);
  EXPECT_TRUE(e2e::ShowsScene(first)) << Describe(first);
  const std::vector<e2e::WindowInfo> windows = WaitForWindows(s, 1);
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].x, 0);
  EXPECT_EQ(windows[0].y, 0);
  EXPECT_EQ(windows[0].width, 1280);
  EXPECT_EQ(windows[0].height, 720);

  kill(pid, SIGTERM);
  int status = -1;
  ASSERT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status));
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_EQ(e2e::ReadFile(s.SettingsPath()), e2e::UserSettings());
  EXPECT_EQ(e2e::FolderEntries(s.TempDir()), std::vector<std::string>{});

  // The program of its own started while the saver runs (it rewrites the file's forced keys).
  const pid_t saver = s.Launch({}, {"--saver"});
  ASSERT_GT(saver, 0);
  ASSERT_EQ(WaitForWindows(s, 1).size(), 1u);
  const pid_t own = s.Launch({}, {"--fish", "3"});
  ASSERT_GT(own, 0);
  EXPECT_EQ(WaitForWindows(s, 2).size(), 2u) << "the program of its own found a lock taken";
  EXPECT_TRUE(s.IsRunning(own));
  EXPECT_TRUE(s.IsRunning(saver));
  for (pid_t p : {saver, own}) {
    kill(p, SIGTERM);
    EXPECT_TRUE(s.WaitForExit(p, e2e::kExitTimeout, &status));
  }
}

// A WAYLAND_DISPLAY that names no compositor (left behind in a session's environment): the
// saver says why and falls back to SDL's windows, here on the X display, which it covers with
// the scene; a key still ends it.
TEST(SaverWindows, WhereTheWaylandCompositorCannotBeReachedSdlsWindowsServe) {
  e2e::Session s(1280, 720);
  ASSERT_TRUE(s.ok()) << s.error();
  const std::size_t logStart = e2e::ReadFile(s.ProgramLogPath()).size();
  const pid_t pid = s.Launch({"env", "WAYLAND_DISPLAY=qf-no-compositor"}, {"--saver"});
  ASSERT_GT(pid, 0);
  const std::vector<e2e::WindowInfo> windows = WaitForWindows(s, 1);
  ASSERT_EQ(windows.size(), 1u) << e2e::ReadFile(s.ProgramLogPath()).substr(logStart);
  EXPECT_EQ(windows[0].width, 1280);
  EXPECT_EQ(windows[0].height, 720);
  e2e::PictureFacts facts;
  const auto deadline = Clock::now() + e2e::kStartTimeout;
  do {
    facts = e2e::Judge(s.Capture());
  } while (!e2e::ShowsScene(facts) && Clock::now() < deadline);
  s.Screenshot("saver-fallback");
  EXPECT_TRUE(e2e::ShowsScene(facts)) << Describe(facts);
  const std::string log = e2e::ReadFile(s.ProgramLogPath()).substr(logStart);
  EXPECT_NE(log.find("WAYLAND_DISPLAY qf-no-compositor"), std::string::npos) << log;
  EXPECT_NE(log.find("the saver takes SDL's windows instead"), std::string::npos) << log;
  ASSERT_TRUE(s.Key("x"));
  int status = -1;
  EXPECT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status));
  EXPECT_EQ(status, 0);
}

// What ends the saver, each from a fresh start with the pointer resting in the middle: the
// first position the program sees is where the hand rests.
TEST(SaverWindows, EndOnAKeyAClickOrAMoveButNotOnAShake) {
  constexpr int kX = 640, kY = 360;
  struct Case {
    const char* what;
    std::function<bool(e2e::Session&)> act;
    bool ends;
  };
  const Case cases[] = {
      {"a letter key", [](e2e::Session& s) { return s.Key("x"); }, true},
      {"a modifier alone", [](e2e::Session& s) { return s.Key("Shift_L"); }, true},
      {"a left click", [](e2e::Session& s) { return s.Click(kX, kY, 1); }, true},
      {"a right click", [](e2e::Session& s) { return s.Click(kX, kY, 3); }, true},
      {"a move of 20 px", [](e2e::Session& s) { return s.MoveMouse(kX + 20, kY); }, true},
      {"a move of 11 px up", [](e2e::Session& s) { return s.MoveMouse(kX, kY - 11); }, true},
      {"a move of 3 px", [](e2e::Session& s) { return s.MoveMouse(kX + 3, kY); }, false},
      {"moves of 3 px there and back",
       [](e2e::Session& s) {
         return s.MoveMouse(kX - 3, kY + 2) && s.MoveMouse(kX + 2, kY - 3) && s.MoveMouse(kX, kY);
       },
       false},
  };
  e2e::Session s(1280, 720);
  ASSERT_TRUE(s.ok()) << s.error();
  for (const Case& c : cases) {
    ASSERT_TRUE(s.MoveMouse(kX, kY));
    const pid_t pid = s.Launch({}, {"--saver"});
    ASSERT_GT(pid, 0);
    const std::vector<e2e::WindowInfo> windows = WaitForWindows(s, 1);
    ASSERT_EQ(windows.size(), 1u) << c.what;
    // Frames come after the events of their pass, the window's mapping among them.
    ASSERT_GE(s.CountRepaints(windows[0].id, 3, e2e::kStartTimeout), 3) << c.what;
    ASSERT_TRUE(c.act(s)) << c.what;
    int status = -1;
    if (c.ends) {
      EXPECT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status)) << c.what << " did not end it";
      EXPECT_EQ(status, 0) << c.what;
      continue;
    }
    // Enough frames for the input to have been seen.
    EXPECT_GE(s.CountRepaints(windows[0].id, 10, e2e::kStartTimeout), 10) << c.what;
    EXPECT_TRUE(s.IsRunning(pid)) << c.what << " ended it";
    kill(pid, SIGTERM);
    EXPECT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status));
    EXPECT_EQ(status, 128 + SIGTERM) << c.what;
  }
  // No settings file, nor its folder, for a user who never had one.
  EXPECT_EQ(e2e::FolderEntries(s.ConfigDir()), std::vector<std::string>{});
}

// Under a window manager, as on a desk where xss-lock starts it: the window is in the
// full-screen state over the whole screen and has the keyboard, so a key ends it.
TEST(SaverWindows, UnderAWindowManagerFullScreenWithTheKeyboard) {
  e2e::Session s(1280, 720);
  ASSERT_TRUE(s.ok()) << s.error();
  ASSERT_TRUE(e2e::StartOpenbox(s));
  const pid_t pid = s.Launch({}, {"--saver"});
  ASSERT_GT(pid, 0);
  const std::vector<e2e::WindowInfo> windows = WaitForWindows(s, 1);
  ASSERT_EQ(windows.size(), 1u);
  const auto deadline = Clock::now() + e2e::kStartTimeout;
  e2e::WindowInfo w = windows[0];
  while (!(e2e::IsFullScreen(s, w.id) && w.width == 1280 && w.height == 720) &&
         Clock::now() < deadline) {
    std::this_thread::sleep_for(Ms{50});
    s.GetWindowInfo(w.id, &w);
  }
  EXPECT_TRUE(e2e::IsFullScreen(s, w.id));
  EXPECT_EQ(w.width, 1280);
  EXPECT_EQ(w.height, 720);
  ASSERT_GE(s.CountRepaints(w.id, 3, e2e::kStartTimeout), 3);
  s.Screenshot("saver-under-openbox");
  ASSERT_TRUE(s.Key("x"));
  int status = -1;
  EXPECT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status)) << "the key did not reach it";
  EXPECT_EQ(status, 0);
}

// Sound through SDL's disk audio driver: none without --sound (the audio output is never
// opened), the built-in loop with it.
TEST(SaverWindows, SoundOnlyWithTheSoundOption) {
  for (const bool sound : {false, true}) {
    SCOPED_TRACE(sound ? "--sound" : "no --sound");
    e2e::Session s(640, 480);
    ASSERT_TRUE(s.ok()) << s.error();
    const std::string recording = s.home() + "/audio.raw";
    s.SetEnv("SDL_AUDIODRIVER", "disk");
    s.SetEnv("SDL_DISKAUDIOFILE", recording);
    std::vector<std::string> args{"--saver"};
    if (sound) args.push_back("--sound");
    const pid_t pid = s.Launch({}, args);
    ASSERT_GT(pid, 0);
    const std::vector<e2e::WindowInfo> windows = WaitForWindows(s, 1);
    ASSERT_EQ(windows.size(), 1u);
    // The sound starts before the window shows.
    ASSERT_GE(s.CountRepaints(windows[0].id, 10, e2e::kStartTimeout), 10);
    auto recorded = [&recording] {
      struct stat st;
      return stat(recording.c_str(), &st) == 0 ? st.st_size : -1;
    };
    if (sound) {
      const auto deadline = Clock::now() + Ms{20000};
      while (recorded() < 44100 * 4 && Clock::now() < deadline) std::this_thread::sleep_for(Ms{50});
      EXPECT_GE(recorded(), 44100 * 4) << "not a second of sound";
    } else {
      EXPECT_EQ(recorded(), -1) << "the audio output was opened";
    }
    kill(pid, SIGTERM);
    int status = -1;
    EXPECT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status));
  }
}

// Two monitors: a window on each at its origin and size, each showing the scene; --display 1
// keeps to the right one. A key on either ends it.
TEST(SaverWindows, AWindowOnEveryMonitorOrTheOneDisplayNames) {
  struct Case {
    std::vector<std::string> args;
    std::vector<int> lefts;  // of the windows, left to right
  };
  const Case cases[] = {
      {{"--saver"}, {0, e2e::kMonitorWidth}},
      {{"--saver", "--display", "1"}, {e2e::kMonitorWidth}},
  };
  e2e::Session s{e2e::SideBySideMonitors{2}};
  if (s.cannotRun()) GTEST_SKIP() << "no two-monitor X server here: " << s.error();
  ASSERT_TRUE(s.ok()) << s.error();
  for (const Case& c : cases) {
    const std::string label = c.args.back();
    const pid_t pid = s.Launch({}, c.args);
    ASSERT_GT(pid, 0);
    const std::vector<e2e::WindowInfo> windows = WaitForWindows(s, c.lefts.size());
    ASSERT_EQ(windows.size(), c.lefts.size()) << label;
    // Until every window shows the scene.
    const auto deadline = Clock::now() + e2e::kStartTimeout;
    bool shown = false;
    e2e::Image shot;
    while (!shown && Clock::now() < deadline) {
      shot = s.Capture();
      shown = shot.ok();
      for (const e2e::WindowInfo& w : windows)
        shown = shown && e2e::ShowsScene(e2e::Judge(Crop(shot, w)));
      if (!shown) std::this_thread::sleep_for(Ms{100});
    }
    s.Screenshot("saver-monitors-" + std::to_string(c.lefts.size()));
    EXPECT_TRUE(shown) << label;
    for (std::size_t i = 0; i < windows.size(); ++i) {
      EXPECT_EQ(windows[i].x, c.lefts[i]) << label;
      EXPECT_EQ(windows[i].y, 0) << label;
      EXPECT_EQ(windows[i].width, e2e::kMonitorWidth) << label;
      EXPECT_EQ(windows[i].height, e2e::kMonitorHeight) << label;
    }
    // The pointer over the last window, where the keyboard goes without a window manager.
    const e2e::WindowInfo& last = windows.back();
    ASSERT_TRUE(s.MoveMouse(last.x + last.width / 2, last.y + last.height / 2));
    ASSERT_TRUE(s.Key("space"));
    int status = -1;
    EXPECT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status)) << label;
    EXPECT_EQ(status, 0) << label;
    ASSERT_TRUE(s.WaitForNoWindow(e2e::kTitle, e2e::kExitTimeout));
  }
}

}  // namespace
