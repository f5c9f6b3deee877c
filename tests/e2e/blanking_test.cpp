// The standalone aquarium leaves the system's own screensaver alone, as the X server sees it
// through the MIT-SCREEN-SAVER extension: the idle time keeps growing while it runs, and the
// server's saver still comes on when its time is up; on a server with DPMS it stays enabled.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "harness.h"

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "QuillfinScr";

// The server's screensaver and monitor power management, over a connection of our own.
class ServerSaver {
 public:
  explicit ServerSaver(const std::string& display) : dpy_(XOpenDisplay(display.c_str())) {}
  ~ServerSaver() {
    if (dpy_) XCloseDisplay(dpy_);
  }
  bool ok() const {
    int event = 0, error = 0;
    return dpy_ && XScreenSaverQueryExtension(dpy_, &event, &error);
  }
  // Neither Xvfb nor Xorg's dummy driver offers DPMS; a server with a real monitor does.
  bool HasDpms() const {
    int event = 0, error = 0;
    return dpy_ && DPMSQueryExtension(dpy_, &event, &error) && DPMSCapable(dpy_);
  }

  // The saver comes on after `seconds` without input.
  void SetTimeout(int seconds) {
    XSetScreenSaver(dpy_, seconds, 0, DontPreferBlanking, AllowExposures);
    XSync(dpy_, False);
  }
  int Timeout() {
    int timeout = 0, interval = 0, blanking = 0, exposures = 0;
    XGetScreenSaver(dpy_, &timeout, &interval, &blanking, &exposures);
    return timeout;
  }
  void EnableDpms() {
    DPMSEnable(dpy_);
    XSync(dpy_, False);
  }
  bool DpmsEnabled() {
    CARD16 level = 0;
    BOOL enabled = False;
    return DPMSInfo(dpy_, &level, &enabled) && enabled;
  }

  // Milliseconds since the last input, and ScreenSaverOff, On or Disabled.
  unsigned long IdleMs() { return Query().idle; }
  int State() { return Query().state; }

  bool WaitForState(int state, e2e::Ms timeout) {
    const auto deadline = Clock::now() + timeout;
    while (State() != state) {
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(e2e::Ms{50});
    }
    return true;
  }

 private:
  XScreenSaverInfo Query() {
    XScreenSaverInfo info{};
    XScreenSaverQueryInfo(dpy_, DefaultRootWindow(dpy_), &info);
    return info;
  }

  Display* dpy_;
};

long long MsSince(Clock::time_point t) {
  return std::chrono::duration_cast<e2e::Ms>(Clock::now() - t).count();
}

// The program running with no input: its frame loop redraws the window again and again.
pid_t StartAndWaitForFrames(e2e::Session& s) {
  const pid_t pid = s.Launch();
  e2e::WindowInfo w;
  EXPECT_TRUE(s.WaitForWindow(kTitle, e2e::kStartTimeout, &w));
  EXPECT_GE(s.CountRepaints(w.id, 10, e2e::Ms{20000}), 10);
  return pid;
}

TEST(Blanking, StandaloneNeverHoldsOffTheScreensaverOrPowerSaving) {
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
  const pid_t pid = StartAndWaitForFrames(s);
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
  s.Screenshot("saver-on");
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
