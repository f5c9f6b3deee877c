// The standalone aquarium, and the saver in windows of its own, leave the system's own
// screensaver alone, as the X server sees it
// through the MIT-SCREEN-SAVER extension: the idle time keeps growing while it runs, and the
// server's saver still comes on when its time is up; on a server with DPMS it stays enabled.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"
#include "server_saver.h"

namespace {

using e2e::ServerSaver;
using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "QuillfinScr";

long long MsSince(Clock::time_point t) {
  return std::chrono::duration_cast<e2e::Ms>(Clock::now() - t).count();
}

// The program running with no input: its frame loop redraws the window again and again.
pid_t StartAndWaitForFrames(e2e::Session& s, const std::vector<std::string>& args = {}) {
  const pid_t pid = s.Launch({}, args);
  e2e::WindowInfo w;
  EXPECT_TRUE(s.WaitForWindow(kTitle, e2e::kStartTimeout, &w));
  EXPECT_GE(s.CountRepaints(w.id, 10, e2e::Ms{20000}), 10);
  return pid;
}

// The program started with `args` neither resets the server's idle time nor suspends its saver
// or DPMS.
void ExpectScreensaverLeftAlone(const std::vector<std::string>& args) {
  e2e::Session s(800, 600);
  ASSERT_TRUE(s.ok()) << s.error();
  ServerSaver saver(s.display());
  ASSERT_TRUE(saver.ok()) << "the X server has no MIT-SCREEN-SAVER extension";
  saver.SetTimeout(600);
  const bool dpms = saver.HasDpms();
  if (dpms) {
    saver.EnableDpms();
  } else {
    std::printf("this X server has no DPMS extension: power saving not checked\n");
  }

  const auto before = Clock::now();
  const unsigned long idleBefore = saver.IdleMs();
  const pid_t pid = StartAndWaitForFrames(s, args);
  const long long ran = MsSince(before);
  const unsigned long idle = saver.IdleMs();
  // No reset: the idle time went on from where it was. (A little slack for the two queries.)
  EXPECT_GE(static_cast<long long>(idle), static_cast<long long>(idleBefore) + ran - 100)
      << "idle " << idle << " ms after " << ran << " ms of running";
  EXPECT_EQ(saver.Timeout(), 600) << "the saver's time was changed";
  EXPECT_NE(saver.State(), ScreenSaverDisabled);
  if (dpms) {
    EXPECT_TRUE(saver.DpmsEnabled());
  }

  // Not suspended: with a short time the server's saver comes on over the running aquarium.
  saver.SetTimeout(2);
  EXPECT_TRUE(saver.WaitForState(ScreenSaverOn, e2e::Ms{20000}))
      << "the screensaver did not come on; idle " << saver.IdleMs() << " ms";
  if (dpms) {
    EXPECT_TRUE(saver.DpmsEnabled());
  }
  EXPECT_TRUE(s.IsRunning(pid));
  s.Screenshot(args.empty() ? "saver-on" : "saver-on-over-saver");
}

// An idle daemon's own timers (locking, the screen's power) must still fire over a saver too.
TEST(Blanking, StandaloneAndSaverNeverHoldOffTheScreensaverOrPowerSaving) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--saver"}}) {
    SCOPED_TRACE(args.empty() ? "standalone" : "--saver");
    ExpectScreensaverLeftAlone(args);
  }
}

// What the test above catches: SDL left to its default (which its own environment variable
// still selects) suspends the server's saver, which then never comes on.
TEST(Blanking, SdlsDefaultWouldHoldOffTheScreensaver) {
  e2e::Session s(800, 600);
  ASSERT_TRUE(s.ok()) << s.error();
  ServerSaver saver(s.display());
  ASSERT_TRUE(saver.ok());
  s.SetEnv("SDL_VIDEO_ALLOW_SCREENSAVER", "0");
  const pid_t pid = StartAndWaitForFrames(s);
  saver.SetTimeout(2);
  EXPECT_FALSE(saver.WaitForState(ScreenSaverOn, e2e::Ms{6000}));
  EXPECT_TRUE(s.IsRunning(pid));
}

}  // namespace
