// Saver copies in the windows of a stand-in screensaver daemon: each window, of whatever
// visual and size, shows the scene from its first frame and follows its size; the copies make
// no window of their own, write no file, play sound only where they should, end at once on
// SIGTERM, SIGINT or SIGHUP by that signal, leaving nothing behind, or quietly when the daemon
// destroys their window, and remove what copies killed outright left; nor do they hold off the
// X server's own screensaver.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fault_support.h"
#include "harness.h"
#include "stand_in_daemon.h"
// Last: it brings Xlib's macros.
#include "server_saver.h"

namespace {

using Clock = std::chrono::steady_clock;
using e2e::Ms;
using e2e::StandInDaemon;
using Visual = StandInDaemon::Visual;

std::string Hex(unsigned long id) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", id);
  return text;
}

// Waits until the window shows the scene; the last picture judged goes to *facts.
bool WaitForScene(StandInDaemon& daemon, unsigned long window, e2e::PictureFacts* facts,
                  Ms timeout = e2e::kStartTimeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    *facts = e2e::Judge(daemon.Grab(window));
    if (e2e::ShowsScene(*facts)) return true;
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(Ms{50});
  }
}

std::string Describe(const e2e::PictureFacts& f) {
  return "mean luma " + std::to_string(f.meanLuma) + ", white " + std::to_string(f.whiteFraction) +
         ", colours " + std::to_string(f.distinctColours) + ", dark cells " +
         std::to_string(f.darkCells);
}

// Sends the signal and measures how long the copy takes to end; its status in *status.
Ms TimeToEnd(e2e::Session& s, pid_t pid, int* status, int signal = SIGTERM) {
  const auto sent = Clock::now();
  kill(pid, signal);
  if (!s.WaitForExit(pid, e2e::kExitTimeout, status)) return e2e::kExitTimeout;
  return std::chrono::duration_cast<Ms>(Clock::now() - sent);
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

struct DaemonWindow {
  const char* what;
  int x, y, width, height;
  Visual visual;
};

// A GL-aware daemon's window, one whose visual has no depth buffer (a daemon without GL gives
// its default visual), and the settings dialog's preview, each with its own copy at once.
TEST(SaverCopies, EachDaemonWindowShowsTheSceneAndNoWindowOfTheirOwn) {
  e2e::Session s(1280, 720);
  ASSERT_TRUE(s.ok()) << s.error();
  StandInDaemon daemon(s.display());
  ASSERT_TRUE(daemon.ok());
  const DaemonWindow windows[] = {
      {"GL visual with depth", 0, 0, 640, 400, Visual::kGlWithDepth},
      {"visual without depth", 640, 0, 640, 400, Visual::kNoDepth},
      {"preview", 0, 420, 320, 200, Visual::kGlWithDepth},
  };
  std::vector<unsigned long> ids;
  for (const DaemonWindow& w : windows) {
    ids.push_back(daemon.MakeWindow(w.x, w.y, w.width, w.height, w.visual));
    ASSERT_NE(ids.back(), 0ul) << w.what;
  }
  const std::vector<unsigned long> before = daemon.TopLevelWindows();
  std::vector<pid_t> pids;
  for (unsigned long id : ids) {
    pids.push_back(s.Launch({}, {"--window-id", Hex(id)}));
    ASSERT_GT(pids.back(), 0);
  }

  for (std::size_t i = 0; i < ids.size(); ++i) {
    e2e::PictureFacts facts;
    EXPECT_TRUE(WaitForScene(daemon, ids[i], &facts)) << windows[i].what << ": " << Describe(facts);
  }
  s.Screenshot("saver-side-by-side");
  EXPECT_EQ(daemon.TopLevelWindows(), before) << "a copy made a window of its own";
  // Drawn straight into the windows with a depth buffer; into a child with one in the other.
  EXPECT_TRUE(daemon.WindowsMadeBy(pids[0]).empty());
  EXPECT_TRUE(daemon.WindowsMadeBy(pids[2]).empty());
  const std::vector<unsigned long> made = daemon.WindowsMadeBy(pids[1]);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(daemon.ParentOf(made[0]), ids[1]);
  EXPECT_TRUE(daemon.HasDepthBuffer(made[0]));

  // Input belongs to the daemon: it ends no copy.
  s.MoveMouse(300, 200);
  s.Click(300, 200);
  s.Key("Escape");
  s.Key("space");
  std::this_thread::sleep_for(Ms{500});
  for (std::size_t i = 0; i < pids.size(); ++i) {
    EXPECT_TRUE(s.IsRunning(pids[i])) << windows[i].what << " ended on input";
  }

  for (std::size_t i = 0; i < pids.size(); ++i) {
    int status = -1;
    // Ctrl+C in the terminal a preview was started from ends it the same way.
    const int signal = i == 2 ? SIGINT : SIGTERM;
    const Ms took = TimeToEnd(s, pids[i], &status, signal);
    EXPECT_EQ(status, 128 + signal) << windows[i].what << ": not ended by the signal";
    EXPECT_LE(took.count(), 200) << windows[i].what;
  }
  EXPECT_FALSE(Exists(s.PlatformFolder())) << "a copy wrote into the platform folder";
  EXPECT_EQ(e2e::FolderEntries(s.RuntimeDir()).size(), 0u) << "a copy took a lock";
  EXPECT_EQ(e2e::FolderEntries(s.TempDir()).size(), 0u)
      << "a copy left files in the temporary folder";
}

TEST(SaverCopies, FollowTheWindowsSize) {
  for (Visual visual : {Visual::kGlWithDepth, Visual::kNoDepth}) {
    const char* what = visual == Visual::kNoDepth ? "without depth" : "with depth";
    e2e::Session s(1280, 720);
    ASSERT_TRUE(s.ok()) << s.error();
    StandInDaemon daemon(s.display());
    const unsigned long id = daemon.MakeWindow(0, 0, 400, 250, visual);
    ASSERT_NE(id, 0ul);
    const pid_t pid = s.Launch({}, {"-window-id", Hex(id)});
    ASSERT_GT(pid, 0);
    e2e::PictureFacts facts;
    ASSERT_TRUE(WaitForScene(daemon, id, &facts)) << what << ": " << Describe(facts);

    // Larger: what the window gained is black until the copy draws over it.
    daemon.Resize(id, 1000, 640);
    EXPECT_TRUE(WaitForScene(daemon, id, &facts, Ms{10000})) << what << ": " << Describe(facts);
    s.Screenshot(std::string("saver-resized-") + (visual == Visual::kNoDepth ? "child" : "gl"));
    // Smaller again, to preview size.
    daemon.Resize(id, 320, 200);
    EXPECT_TRUE(WaitForScene(daemon, id, &facts, Ms{10000})) << what << ": " << Describe(facts);
    EXPECT_TRUE(s.IsRunning(pid)) << what;
  }
}

// A copy redraws only what moved between frames; what another window covered must be drawn
// again all the same once it goes (the daemon's own dialogs open over the saver).
TEST(SaverCopies, RepaintWhatAnotherWindowCovered) {
  for (Visual visual : {Visual::kGlWithDepth, Visual::kNoDepth}) {
    const char* what = visual == Visual::kNoDepth ? "without depth" : "with depth";
    e2e::Session s(1280, 720);
    ASSERT_TRUE(s.ok()) << s.error();
    StandInDaemon daemon(s.display());
    // Large enough that frames are drawn in parts.
    const unsigned long id = daemon.MakeWindow(0, 0, 1280, 720, visual);
    ASSERT_NE(id, 0ul);
    const pid_t pid = s.Launch({}, {"-window-id", Hex(id)});
    ASSERT_GT(pid, 0);
    e2e::PictureFacts facts;
    ASSERT_TRUE(WaitForScene(daemon, id, &facts)) << what << ": " << Describe(facts);
    for (int round = 0; round < 3; ++round) {
      // A black window over the middle of the picture, for a few frames.
      const unsigned long cover = daemon.MakeWindow(200, 120, 880, 480, Visual::kGlWithDepth);
      ASSERT_NE(cover, 0ul);
      std::this_thread::sleep_for(Ms{300});
      daemon.Destroy(cover);
      EXPECT_TRUE(WaitForScene(daemon, id, &facts, Ms{1500}))
          << what << ", round " << round << ": " << Describe(facts);
    }
    EXPECT_TRUE(s.IsRunning(pid)) << what;
  }
}

// The program of its own opens on a fogged white frame; a saver copy must not flash. At one
// frame a second the first frame stays on the screen long enough to be seen.
TEST(SaverCopies, FirstFrameShownIsAlreadyTheScene) {
  e2e::Session s(640, 480);
  ASSERT_TRUE(s.ok()) << s.error();
  StandInDaemon daemon(s.display());
  const unsigned long id = daemon.MakeWindow(0, 0, 640, 480, Visual::kGlWithDepth);
  ASSERT_NE(id, 0ul);
  const pid_t pid = s.Launch({}, {"--window-id", Hex(id), "--max-fps", "1"});
  ASSERT_GT(pid, 0);
  const auto deadline = Clock::now() + e2e::kStartTimeout;
  e2e::PictureFacts first;
  do {
    first = e2e::Judge(daemon.Grab(id));
    if (first.darkCells < 16) break;  // something was drawn
    std::this_thread::sleep_for(Ms{10});
  } while (Clock::now() < deadline);
  ASSERT_LT(first.darkCells, 16) << "nothing was drawn";
  EXPECT_FALSE(e2e::LooksFoggedWhite(first)) << Describe(first);
  EXPECT_TRUE(e2e::ShowsScene(first)) << Describe(first);
}

// Copies a daemon starts side by side, one a monitor, and night after night, each show an
// aquarium of their own; QUILLFIN_SEED fixes the seed, and copies given the same one show the
// same. At one frame a second the first frame, one step of the scene, stays up long enough to
// be grabbed from every window.
TEST(SaverCopies, EachCopyShowsAnAquariumOfItsOwnUnlessTheSeedIsFixed) {
  struct Case {
    const char* what;
    const char* seeds[2];  // QUILLFIN_SEED of the two copies, null when unset
    bool same;
  };
  const Case cases[] = {
      {"no seed", {nullptr, nullptr}, false},
      {"the same seed", {"7", "7"}, true},
      {"other seeds", {"7", "8"}, false},
  };
  e2e::Session s(1280, 720);
  ASSERT_TRUE(s.ok()) << s.error();
  StandInDaemon daemon(s.display());
  std::vector<unsigned long> ids;
  for (int i = 0; i < 3; ++i) {
    for (int copy = 0; copy < 2; ++copy) {
      ids.push_back(daemon.MakeWindow(330 * copy, 210 * i, 320, 200, Visual::kGlWithDepth));
      ASSERT_NE(ids.back(), 0ul);
      const char* seed = cases[i].seeds[copy];
      if (seed) {
        s.SetEnv("QUILLFIN_SEED", seed);
      } else {
        s.UnsetEnv("QUILLFIN_SEED");
      }
      ASSERT_GT(s.Launch({}, {"--window-id", Hex(ids.back()), "--max-fps", "1"}), 0);
    }
  }
  // Every window in turn, so that none of the first frames passes unseen.
  std::vector<e2e::Image> first(ids.size());
  const auto deadline = Clock::now() + e2e::kStartTimeout;
  for (std::size_t seen = 0; seen < ids.size() && Clock::now() < deadline;) {
    seen = 0;
    for (std::size_t w = 0; w < ids.size(); ++w) {
      if (!first[w].ok()) {
        e2e::Image picture = daemon.Grab(ids[w]);
        if (e2e::ShowsScene(e2e::Judge(picture))) first[w] = std::move(picture);
      }
      if (first[w].ok()) ++seen;
    }
    std::this_thread::sleep_for(Ms{5});
  }
  s.Screenshot("saver-seeds");
  for (std::size_t i = 0; i < 3; ++i) {
    const e2e::Image& a = first[2 * i];
    const e2e::Image& b = first[2 * i + 1];
    ASSERT_TRUE(a.ok() && b.ok()) << cases[i].what << ": no scene shown";
    std::size_t differing = 0;
    for (std::size_t p = 0; p + 2 < a.rgb.size(); p += 3)
      if (a.rgb[p] != b.rgb[p] || a.rgb[p + 1] != b.rgb[p + 1] || a.rgb[p + 2] != b.rgb[p + 2])
        ++differing;
    if (cases[i].same) {
      EXPECT_EQ(differing, 0u) << cases[i].what;
    } else {
      EXPECT_GT(differing, 100u) << cases[i].what;
    }
  }
}

// The program of its own keeps the one sequence every run starts with, QUILLFIN_SEED or not:
// a run with the variable set passes through the very pictures a run without it shows. Frames
// come as fast as they can, one step each while they keep up, so most steps' pictures are seen;
// 5 s of them, so that a busy machine, which keeps up less often, still shows enough.
TEST(SaverCopies, TheProgramOfItsOwnIgnoresTheSeed) {
  std::set<std::size_t> seen[2];
  for (int run = 0; run < 2; ++run) {
    e2e::Session s(640, 480);
    ASSERT_TRUE(s.ok()) << s.error();
    if (run == 1) s.SetEnv("QUILLFIN_SEED", "12345");
    const pid_t pid = s.Launch({}, {"--max-fps", "64"});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(s.WaitForWindow("QuillfinScr", e2e::kStartTimeout));
    const auto until = Clock::now() + Ms{5000};
    while (Clock::now() < until) {
      const e2e::Image picture = s.Capture();
      const e2e::PictureFacts facts = e2e::Judge(picture);
      if (!e2e::ShowsScene(facts) || e2e::LooksFoggedWhite(facts)) continue;
      seen[run].insert(
          std::hash<std::string>{}(std::string(picture.rgb.begin(), picture.rgb.end())));
    }
    s.Key("Escape");
    int status = -1;
    EXPECT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status));
  }
  std::size_t common = 0;
  for (std::size_t h : seen[0]) common += seen[1].count(h);
  std::printf("pictures seen: %zu and %zu, %zu of them in both runs\n", seen[0].size(),
              seen[1].size(), common);
  EXPECT_GT(seen[0].size(), 20u);
  EXPECT_GE(common, 5u) << "the runs show other aquariums";
}

// Which window a copy draws into: --window-id wins over XSCREENSAVER_WINDOW and --root; --root
// takes XSCREENSAVER_WINDOW (hex or decimal), else the virtual root, else the root itself; the
// variable alone selects the saver mode.
TEST(SaverCopies, DrawIntoTheWindowTheyAreGiven) {
  enum class Target { kFirst, kSecond, kVirtualRoot, kRoot };
  struct Case {
    const char* what;
    std::vector<std::string> args;  // "FIRST" and "SECOND" stand for the windows' ids
    const char* environment;        // XSCREENSAVER_WINDOW, or null
    Target target;
  };
  const Case cases[] = {
      {"--window-id wins", {"--root", "--window-id", "FIRST"}, "SECOND", Target::kFirst},
      {"--root takes the variable", {"--root"}, "SECOND", Target::kSecond},
      {"the variable alone, decimal", {}, "SECOND_DECIMAL", Target::kSecond},
      {"--root without it: the virtual root", {"--root"}, nullptr, Target::kVirtualRoot},
      {"--root without either: the root", {"--root"}, nullptr, Target::kRoot},
  };
  for (const Case& c : cases) {
    e2e::Session s(1280, 720);
    ASSERT_TRUE(s.ok()) << s.error();
    StandInDaemon daemon(s.display());
    // On the root nothing else is made: the windows would hide parts of it.
    const bool onRoot = c.target == Target::kRoot;
    const unsigned long first =
        onRoot ? 0 : daemon.MakeWindow(0, 0, 400, 250, Visual::kGlWithDepth);
    const unsigned long second =
        onRoot ? 0 : daemon.MakeWindow(420, 0, 400, 250, Visual::kGlWithDepth);
    const unsigned long vroot = onRoot ? 0 : daemon.MakeVirtualRoot(0, 300, 400, 250);
    ASSERT_TRUE(onRoot || (first && second && vroot));
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(a == "FIRST" ? Hex(first) : a);
    if (c.environment) {
      const std::string name = c.environment;
      s.SetEnv("XSCREENSAVER_WINDOW",
               name == "SECOND" ? Hex(second) : std::to_string(static_cast<unsigned long>(second)));
    }
    const pid_t pid = s.Launch({}, args);
    ASSERT_GT(pid, 0) << c.what;
    const unsigned long targets[] = {first, second, vroot, daemon.Root()};
    const unsigned long target = targets[static_cast<int>(c.target)];
    e2e::PictureFacts facts;
    EXPECT_TRUE(WaitForScene(daemon, target, &facts)) << c.what << ": " << Describe(facts);
    for (unsigned long other : {first, second, vroot}) {
      if (other == target || other == 0) continue;
      EXPECT_EQ(e2e::Judge(daemon.Grab(other)).darkCells, 16) << c.what << ": drawn elsewhere";
    }
    int status = -1;
    EXPECT_LE(TimeToEnd(s, pid, &status).count(), 200) << c.what;
    EXPECT_EQ(status, 128 + SIGTERM) << c.what;
  }
}

// A daemon's window is an X window whatever SDL_VIDEODRIVER names (a desktop session may set
// it for its own programs): each copy still draws into it.
TEST(SaverCopies, DrawOverX11WhateverSdlVideoDriverSays) {
  e2e::Session s(1280, 720);
  ASSERT_TRUE(s.ok()) << s.error();
  StandInDaemon daemon(s.display());
  s.SetEnv("WAYLAND_DISPLAY", "wayland-qf-none");
  const char* const drivers[] = {"wayland", "dummy", "offscreen"};
  std::vector<unsigned long> ids;
  int n = 0;
  for (const char* driver : drivers) {
    ids.push_back(daemon.MakeWindow(420 * n++, 0, 400, 250, Visual::kGlWithDepth));
    s.SetEnv("SDL_VIDEODRIVER", driver);
    ASSERT_GT(s.Launch({}, {"--window-id", Hex(ids.back())}), 0);
  }
  for (std::size_t i = 0; i < ids.size(); ++i) {
    e2e::PictureFacts facts;
    EXPECT_TRUE(WaitForScene(daemon, ids[i], &facts)) << drivers[i] << ": " << Describe(facts);
  }
}

// The daemon destroys the window while frames are on their way: the requests already sent fail,
// and the copy ends with status 0 and not a word. A few delays after the first picture let the
// destruction fall at different points of a frame.
TEST(SaverCopies, EndQuietlyWhenTheDaemonDestroysTheWindow) {
  for (Visual visual : {Visual::kGlWithDepth, Visual::kNoDepth}) {
    for (int delayMs : {0, 5, 11}) {
      const std::string what = std::string(visual == Visual::kNoDepth ? "without" : "with") +
                               " depth, destroyed " + std::to_string(delayMs) + " ms later";
      e2e::Session s(1920, 1080);  // frames long enough to be hit in the middle
      ASSERT_TRUE(s.ok()) << s.error();
      StandInDaemon daemon(s.display());
      const unsigned long id = daemon.MakeWindow(0, 0, 1920, 1080, visual);
      ASSERT_NE(id, 0ul);
      const std::size_t logStart = e2e::ReadFile(s.ProgramLogPath()).size();  // earlier runs'
      const pid_t pid = s.Launch({}, {"--window-id", Hex(id)});
      e2e::PictureFacts facts;
      ASSERT_TRUE(WaitForScene(daemon, id, &facts)) << what << ": " << Describe(facts);
      std::this_thread::sleep_for(Ms{delayMs});
      daemon.Destroy(id);
      int status = -1;
      ASSERT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status)) << what;
      EXPECT_EQ(status, 0) << what;
      EXPECT_EQ(e2e::ReadFile(s.ProgramLogPath()).substr(logStart), "") << what;
      EXPECT_EQ(e2e::FolderEntries(s.TempDir()).size(), 0u) << what;
    }
  }
}

// A window with an alpha channel: under a compositing manager whatever the scene leaves below
// full alpha would let the desktop show through the screensaver. Without the backdrop the clear
// colour (alpha 0.5) is most of the picture.
TEST(SaverCopies, AWindowWithAnAlphaChannelIsDrawnOpaque) {
  e2e::Session s(800, 600);
  ASSERT_TRUE(s.ok()) << s.error();
  StandInDaemon daemon(s.display());
  const unsigned long id = daemon.MakeWindow(0, 0, 640, 400, Visual::kWithAlpha);
  ASSERT_NE(id, 0ul) << "no 32-bit GL visual on this server";
  ASSERT_EQ(daemon.OpaqueShare(id), 1.0) << "the daemon's own black is opaque";
  const pid_t pid = s.Launch({}, {"--window-id", Hex(id), "--no-backdrop"});
  ASSERT_GT(pid, 0);
  // Drawn once the fish and the bubbles show.
  const auto deadline = Clock::now() + e2e::kStartTimeout;
  while (e2e::Judge(daemon.Grab(id)).distinctColours < 16 && Clock::now() < deadline)
    std::this_thread::sleep_for(Ms{50});
  std::this_thread::sleep_for(Ms{200});
  s.Screenshot("saver-alpha-window");
  EXPECT_EQ(daemon.OpaqueShare(id), 1.0);
  EXPECT_TRUE(s.IsRunning(pid));
}

// A saver copy shown by a locker or a notifier must not keep the X server's own screensaver
// from coming on (and the monitor from powering down), as SDL by default would.
TEST(SaverCopies, NeverHoldOffTheServersScreensaver) {
  e2e::Session s(800, 600);
  ASSERT_TRUE(s.ok()) << s.error();
  e2e::ServerSaver saver(s.display());
  ASSERT_TRUE(saver.ok()) << "the X server has no MIT-SCREEN-SAVER extension";
  StandInDaemon daemon(s.display());
  const unsigned long id = daemon.MakeWindow(0, 0, 640, 400, Visual::kGlWithDepth);
  ASSERT_NE(id, 0ul);
  saver.SetTimeout(600);
  const pid_t pid = s.Launch({}, {"--window-id", Hex(id)});
  e2e::PictureFacts facts;
  ASSERT_TRUE(WaitForScene(daemon, id, &facts)) << Describe(facts);
  EXPECT_EQ(saver.Timeout(), 600) << "the saver's time was changed";
  saver.SetTimeout(2);
  EXPECT_TRUE(saver.WaitForState(ScreenSaverOn, Ms{20000}))
      << "the screensaver did not come on; idle " << saver.IdleMs() << " ms";
  EXPECT_TRUE(s.IsRunning(pid));
}

// A screen of 640 x 480 covered by one window of a stand-in daemon, with a depth buffer.
struct OneDaemonWindow {
  e2e::Session s{640, 480};
  StandInDaemon daemon{s.display()};
  unsigned long id = daemon.ok() ? daemon.MakeWindow(0, 0, 640, 480, Visual::kGlWithDepth) : 0;
  bool ok() const { return s.ok() && id != 0; }
};

// A daemon may end a copy at any moment of its start, the first milliseconds included: each
// copy ends by the signal it was sent and leaves nothing in the temporary folder.
TEST(SaverCopies, EndByTheSignalAtAnyMomentLeavingNothing) {
  OneDaemonWindow screen;
  ASSERT_TRUE(screen.ok()) << screen.s.error();
  e2e::Session& s = screen.s;
  const unsigned long id = screen.id;
  std::mt19937 random(20270104);  // a failure repeats with the same moments
  std::uniform_int_distribution<int> moment(0, 350);
  const int signals[] = {SIGTERM, SIGINT, SIGHUP};
  long longestMs = 0;
  for (int round = 0; round < 30; ++round) {
    const int signal = signals[round % 3];
    const pid_t pid = s.Launch({}, {"--window-id", Hex(id)});
    ASSERT_GT(pid, 0);
    const int after = moment(random);
    std::this_thread::sleep_for(Ms{after});
    int status = -1;
    const Ms took = TimeToEnd(s, pid, &status, signal);
    longestMs = std::max<long>(longestMs, took.count());
    const std::string what = std::string(strsignal(signal)) + " after " + std::to_string(after) +
                             " ms (round " + std::to_string(round) + ")";
    ASSERT_EQ(status, 128 + signal) << what;
    ASSERT_EQ(e2e::FolderEntries(s.TempDir()), std::vector<std::string>{}) << what;
  }
  std::printf("30 copies ended by their signal; the longest end took %ld ms\n", longestMs);
  EXPECT_FALSE(Exists(s.PlatformFolder())) << "a copy wrote into the platform folder";
}

// Copies killed outright at any moment of their start leave scratch folders, half unpacked; the
// next copy removes every one whose owner is gone, once a folder that was never locked is old
// enough not to be a copy still starting up.
TEST(SaverCopies, ANewCopyRemovesWhatKilledCopiesLeft) {
  OneDaemonWindow screen;
  ASSERT_TRUE(screen.ok()) << screen.s.error();
  e2e::Session& s = screen.s;
  StandInDaemon& daemon = screen.daemon;
  const unsigned long id = screen.id;
  std::mt19937 random(150);
  std::uniform_int_distribution<int> moment(0, 350);
  std::size_t mostLeft = 0;
  for (int round = 0; round < 60; ++round) {
    const pid_t pid = s.Launch({}, {"--window-id", Hex(id)});
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(Ms{moment(random)});
    kill(pid, SIGKILL);
    int status = -1;
    ASSERT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status));
    mostLeft = std::max(mostLeft, e2e::FolderEntries(s.TempDir()).size());
  }
  // As if two minutes had passed since.
  const std::vector<std::string> left = e2e::FolderEntries(s.TempDir());
  for (const std::string& name : left) {
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 120;
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, (s.TempDir() + "/" + name).c_str(), times, 0), 0) << name;
  }
  std::printf("60 copies killed: at most %zu folders left at once, %zu before the last start\n",
              mostLeft, left.size());
  // And one as a copy killed while it held its lock leaves it, whatever the rounds left.
  const std::string stale = s.TempDir() + "/quillfin-Old123";
  ASSERT_EQ(mkdir(stale.c_str(), 0700), 0);
  ASSERT_TRUE(e2e::WriteFile(stale + "/BackGround0.ad", std::string(4096, 'x')));
  ASSERT_TRUE(e2e::WriteFile(stale + "/owner.lock", ""));

  // A fresh window: the killed copies' pictures stay in the first one.
  const unsigned long fresh = daemon.MakeWindow(0, 0, 640, 480, Visual::kGlWithDepth);
  ASSERT_NE(fresh, 0ul);
  const pid_t pid = s.Launch({}, {"--window-id", Hex(fresh)});
  e2e::PictureFacts facts;
  ASSERT_TRUE(WaitForScene(daemon, fresh, &facts)) << Describe(facts);
  int status = -1;
  TimeToEnd(s, pid, &status);
  EXPECT_EQ(e2e::FolderEntries(s.TempDir()), std::vector<std::string>{});
}

TEST(SaverCopies, NoWindowIsAnErrorWithStatusOne) {
  e2e::Session s(640, 480);
  ASSERT_TRUE(s.ok()) << s.error();
  std::string out, err;
  EXPECT_EQ(s.RunToEnd({"--window-id", "0x7ffffff"}, &out, &err), 1);
  EXPECT_NE(err.find("there is no X window 0x7ffffff"), std::string::npos) << err;
}

// Sound through SDL's disk audio driver, one recording a copy: silent without --sound; with
// it, the copy with saver index 0 plays, another index stays silent, and without an index the
// copy on the primary display (here the only one) plays.
TEST(SaverCopies, SoundOnlyFromTheCopyThatShouldPlay) {
  struct Case {
    const char* what;
    bool sound;
    const char* saverIndex;  // null: unset
    bool plays;
  };
  const Case cases[] = {
      {"no --sound", false, "0", false},
      {"index 0", true, "0", true},
      {"index 1", true, "1", false},
      {"no index, primary display", true, nullptr, true},
  };
  e2e::Session s(1280, 720);
  ASSERT_TRUE(s.ok()) << s.error();
  StandInDaemon daemon(s.display());
  std::vector<unsigned long> ids;
  std::vector<std::string> recordings;
  int n = 0;
  for (const Case& c : cases) {
    ids.push_back(daemon.MakeWindow(320 * n, 0, 320, 200, Visual::kGlWithDepth));
    recordings.push_back(s.home() + "/audio" + std::to_string(n++) + ".raw");
    s.SetEnv("SDL_AUDIODRIVER", "disk");
    s.SetEnv("SDL_DISKAUDIOFILE", recordings.back());
    if (c.saverIndex) {
      s.SetEnv("XSCREENSAVER_SAVER_INDEX", c.saverIndex);
    } else {
      s.UnsetEnv("XSCREENSAVER_SAVER_INDEX");
    }
    std::vector<std::string> args{"--window-id", Hex(ids.back())};
    if (c.sound) args.push_back("--sound");
    ASSERT_GT(s.Launch({}, args), 0);
  }
  for (std::size_t i = 0; i < ids.size(); ++i) {
    e2e::PictureFacts facts;
    ASSERT_TRUE(WaitForScene(daemon, ids[i], &facts)) << cases[i].what << ": " << Describe(facts);
  }
  // Every copy has started by now; give the players a second of sound.
  const auto deadline = Clock::now() + Ms{20000};
  auto recorded = [](const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_size : 0;
  };
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (!cases[i].plays) continue;
    while (recorded(recordings[i]) < 44100 * 4 && Clock::now() < deadline)
      std::this_thread::sleep_for(Ms{50});
  }
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (cases[i].plays) {
      EXPECT_GE(recorded(recordings[i]), 44100 * 4) << cases[i].what;
    } else {
      EXPECT_FALSE(Exists(recordings[i])) << cases[i].what << " opened the audio output";
    }
  }
}

// The user's settings file is read (its light level darkens the picture) and left exactly as
// it was, although it lacks keys that the program of its own would add.
TEST(SaverCopies, ReadTheSettingsFileAndNeverWriteIt) {
  e2e::Session s(1280, 720);
  ASSERT_TRUE(s.ok()) << s.error();
  StandInDaemon daemon(s.display());
  const unsigned long plain = daemon.MakeWindow(0, 0, 400, 250, Visual::kGlWithDepth);
  const unsigned long dark = daemon.MakeWindow(420, 0, 400, 250, Visual::kGlWithDepth);
  ASSERT_TRUE(plain && dark);

  // A first copy without a file.
  pid_t pid = s.Launch({}, {"--window-id", Hex(plain)});
  e2e::PictureFacts plainFacts;
  ASSERT_TRUE(WaitForScene(daemon, plain, &plainFacts)) << Describe(plainFacts);

  ASSERT_EQ(mkdir(s.PlatformFolder().c_str(), 0700), 0);
  const std::string text =
      "; the user's own notes\n[Aquarium Settings]\nLIGHTQIANGDU=90\n[Fish Number]\nFish0=5\n";
  ASSERT_TRUE(e2e::WriteFile(s.SettingsPath(), text));
  struct stat before;
  ASSERT_EQ(stat(s.SettingsPath().c_str(), &before), 0);
  pid_t darkPid = s.Launch({}, {"--window-id", Hex(dark)});
  const auto deadline = Clock::now() + e2e::kStartTimeout;
  e2e::PictureFacts darkFacts;
  do {
    std::this_thread::sleep_for(Ms{100});
    darkFacts = e2e::Judge(daemon.Grab(dark));
  } while (darkFacts.distinctColours < 8 && Clock::now() < deadline);
  std::this_thread::sleep_for(Ms{1000});  // past any save a start would make
  darkFacts = e2e::Judge(daemon.Grab(dark));
  plainFacts = e2e::Judge(daemon.Grab(plain));
  EXPECT_LT(darkFacts.meanLuma, plainFacts.meanLuma * 0.5)
      << "dark: " << Describe(darkFacts) << "; plain: " << Describe(plainFacts);

  int status = -1;
  TimeToEnd(s, pid, &status);
  TimeToEnd(s, darkPid, &status);
  EXPECT_EQ(s.ReadSettingsFile(), text);
  struct stat after;
  ASSERT_EQ(stat(s.SettingsPath().c_str(), &after), 0);
  EXPECT_EQ(after.st_mtime, before.st_mtime);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
  EXPECT_EQ(e2e::FolderEntries(s.PlatformFolder()).size(), 1u) << "a copy wrote another file there";
}

}  // namespace
