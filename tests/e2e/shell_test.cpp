// The program as a person starts it: one window over the whole screen that keeps being
// redrawn, one copy at a time, and Escape to leave.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "harness.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

constexpr const char* kTitle = "QuillfinScr";

TEST(Shell, WindowCoversTheWholeScreen) {
  const int sizes[][2] = {{1920, 1080}, {1024, 768}};
  for (const auto& size : sizes) {
    e2e::Session s(size[0], size[1]);
    ASSERT_TRUE(s.ok()) << s.error();
    s.Launch();
    e2e::WindowInfo w;
    ASSERT_TRUE(s.WaitForWindow(kTitle, e2e::kStartTimeout, &w)) << size[0] << "x" << size[1];
    EXPECT_EQ(w.x, 0);
    EXPECT_EQ(w.y, 0);
    EXPECT_EQ(w.width, size[0]);
    EXPECT_EQ(w.height, size[1]);
    EXPECT_EQ(s.FindWindows(kTitle).size(), 1u);
  }
}

TEST(Shell, FramesKeepComing) {
  e2e::Session s;
  ASSERT_TRUE(s.ok()) << s.error();
  s.Launch();
  e2e::WindowInfo w;
  ASSERT_TRUE(s.WaitForWindow(kTitle, e2e::kStartTimeout, &w));
  // A window drawn once and left alone is redrawn at most a couple of times; the frame loop
  // redraws it again and again, and goes on doing so.
  EXPECT_GE(s.CountRepaints(w.id, 30, e2e::Ms{20000}), 30);
  EXPECT_GE(s.CountRepaints(w.id, 30, e2e::Ms{20000}), 30);
  s.Screenshot("running");
}

// The first picture of a window's _NET_WM_ICON, as the window manager reads it: width,
// height, then 0xAARRGGBB pixels row by row. Empty when there is none.
struct Icon {
  int width = 0, height = 0;
  std::vector<unsigned long> argb;
};
Icon ReadIcon(const std::string& display, unsigned long window) {
  Icon icon;
  Display* dpy = XOpenDisplay(display.c_str());
  if (!dpy) return icon;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom property = XInternAtom(dpy, "_NET_WM_ICON", False);
  if (XGetWindowProperty(dpy, window, property, 0, 1 << 20, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data && format == 32 && count >= 2) {
    const unsigned long* values = reinterpret_cast<const unsigned long*>(data);  // longs, by Xlib
    icon.width = static_cast<int>(values[0]);
    icon.height = static_cast<int>(values[1]);
    if (count >= 2 + static_cast<unsigned long>(icon.width) * icon.height)
      icon.argb.assign(values + 2, values + 2 + icon.width * icon.height);
  }
  if (data) XFree(data);
  XCloseDisplay(dpy);
  return icon;
}

// The window manager is given the icon at its largest: a fish on a transparent ground.
TEST(Shell, WindowCarriesTheFishIcon) {
  e2e::Session s;
  ASSERT_TRUE(s.ok()) << s.error();
  s.Launch();
  e2e::WindowInfo w;
  ASSERT_TRUE(s.WaitForWindow(kTitle, e2e::kStartTimeout, &w));
  const Icon icon = ReadIcon(s.display(), w.id);
  ASSERT_EQ(icon.width, 128);
  ASSERT_EQ(icon.height, 128);
  ASSERT_EQ(icon.argb.size(), 128u * 128u);
  int covered = 0, clear = 0, orange = 0, white = 0;
  for (unsigned long p : icon.argb) {
    const int a = (p >> 24) & 255, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
    clear += a == 0;
    if (a < 128) continue;
    ++covered;
    orange += r > 200 && g > 60 && g < 180 && b < 90;
    white += r > 220 && g > 220 && b > 220;
  }
  for (int corner : {0, 127, 127 * 128, 128 * 128 - 1})
    EXPECT_EQ(icon.argb[corner] >> 24, 0u) << "corner " << corner;
  EXPECT_GT(clear, 128 * 128 / 5);
  EXPECT_GT(covered, 128 * 128 / 10);
  EXPECT_GT(orange, covered / 4) << "the orange fish";
  EXPECT_GT(white, 50) << "its white bands";
}

TEST(Shell, EscapeEndsTheProgramWithStatusZero) {
  e2e::Session s;
  ASSERT_TRUE(s.ok()) << s.error();
  const pid_t pid = s.Launch();
  e2e::WindowInfo w;
  ASSERT_TRUE(s.WaitForWindow(kTitle, e2e::kStartTimeout, &w));
  ASSERT_GE(s.CountRepaints(w.id, 3, e2e::Ms{20000}), 3);  // the frame loop runs
  ASSERT_TRUE(s.Key("Escape"));
  int status = -1;
  ASSERT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status));
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(s.WaitForNoWindow(kTitle, e2e::kExitTimeout));
}

TEST(Shell, SecondCopyEndsAtOnceAndAddsNoWindow) {
  e2e::Session s;
  ASSERT_TRUE(s.ok()) << s.error();
  const pid_t first = s.Launch();
  ASSERT_TRUE(s.WaitForWindow(kTitle, e2e::kStartTimeout));
  const pid_t second = s.Launch();
  int status = -1;
  ASSERT_TRUE(s.WaitForExit(second, e2e::kExitTimeout, &status));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(s.FindWindows(kTitle, false).size(), 1u);
  EXPECT_TRUE(s.IsRunning(first));
}

// Each of the two instance locks on its own keeps a copy from starting: another process
// holding it (here the test itself) makes the program end with status 0 and no window.
TEST(Shell, EitherInstanceLockHeldElsewhereStopsTheStart) {
  for (const char* lock : {"FirstMyProject_Vosk", "QuillfinScr"}) {
    e2e::Session s;
    ASSERT_TRUE(s.ok()) << s.error();
    const std::string path = s.RuntimeDir() + "/" + lock + ".lock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    const pid_t pid = s.Launch();
    int status = -1;
    EXPECT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status)) << lock;
    EXPECT_EQ(status, 0) << lock;
    EXPECT_TRUE(s.FindWindows(kTitle, false).empty()) << lock;
    close(fd);
  }
}

TEST(Shell, LockOfAProgramThatDiedDoesNotBlockTheNextStart) {
  e2e::Session s;
  ASSERT_TRUE(s.ok()) << s.error();
  const pid_t first = s.Launch();
  ASSERT_TRUE(s.WaitForWindow(kTitle, e2e::kStartTimeout));
  kill(first, SIGKILL);
  int status = -1;
  ASSERT_TRUE(s.WaitForExit(first, e2e::kExitTimeout, &status));
  ASSERT_TRUE(s.WaitForNoWindow(kTitle, e2e::kExitTimeout));
  s.Launch();
  EXPECT_TRUE(s.WaitForWindow(kTitle, e2e::kStartTimeout));
}

// With no display SDL would fall back on a driver that draws into memory, and the program
// would run unseen for ever: it says it cannot open the display and ends with status 1. A
// memory-only driver the user names himself still runs the program.
TEST(Shell, NoDisplayIsReportedAndEndsTheProgram) {
  e2e::Session s;
  ASSERT_TRUE(s.ok()) << s.error();
  s.UnsetEnv("DISPLAY");
  s.UnsetEnv("WAYLAND_DISPLAY");
  const std::string errors = s.home() + "/stderr";
  const pid_t pid = s.Launch({"sh", "-c", "exec \"$1\" 2>'" + errors + "'", "sh"});
  int status = -1;
  ASSERT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status)) << "runs unseen";
  EXPECT_EQ(status, 1);
  std::ostringstream text;
  text << std::ifstream(errors).rdbuf();
  EXPECT_NE(text.str().find("quillfin: cannot open display"), std::string::npos) << text.str();

  for (const char* driver : {"offscreen", "dummy"}) {
    SCOPED_TRACE(driver);
    e2e::Session named;
    ASSERT_TRUE(named.ok()) << named.error();
    named.UnsetEnv("DISPLAY");
    named.SetEnv("SDL_VIDEODRIVER", driver);
    const pid_t runs = named.Launch();
    // The instance lock is taken once video has started.
    const std::string lock = named.RuntimeDir() + "/FirstMyProject_Vosk.lock";
    const auto deadline = std::chrono::steady_clock::now() + e2e::kStartTimeout;
    while (access(lock.c_str(), F_OK) != 0 && named.IsRunning(runs) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(e2e::Ms{20});
    }
    EXPECT_EQ(access(lock.c_str(), F_OK), 0);
    EXPECT_TRUE(named.IsRunning(runs));
  }
}

}  // namespace
