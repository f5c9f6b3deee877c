// Several monitors, on a real X server that shows SDL two displays (Xorg's dummy driver): a
// window on each monitor at its origin and size, each showing the whole aquarium at that size,
// the help text and the menu on the primary monitor only, the help text whole; --display 1
// keeps to the right monitor, menu and ordinary window included. A display that is not there ends
// the program with status 2 before it opens or writes anything, on Xvfb's one display too.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "fault_support.h"
#include "menu_support.h"
#include "window_manager_support.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kW = e2e::kMonitorWidth, kH = e2e::kMonitorHeight;

// Neither fish nor bubbles: the picture holds still, so whatever changes is the help text.
const std::vector<std::string> kStillScene{"--fish", "0", "--bubbles", "0"};

// Waits until exactly `count` of the program's windows are viewable, and returns them left to
// right.
std::vector<e2e::WindowInfo> WaitForWindows(e2e::Session& s, std::size_t count) {
  std::vector<e2e::WindowInfo> windows;
  const auto deadline = Clock::now() + e2e::kStartTimeout;
  do {
    windows = s.FindWindows(e2e::kTitle);
    if (windows.size() == count) break;
    std::this_thread::sleep_for(e2e::Ms{100});
  } while (Clock::now() < deadline);
  std::sort(windows.begin(), windows.end(),
            [](const e2e::WindowInfo& a, const e2e::WindowInfo& b) { return a.x < b.x; });
  return windows;
}

// The pixels that differ between two pictures inside [left, right), and their bounding box.
struct Change {
  long pixels = 0;
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};
Change Changed(const e2e::Image& a, const e2e::Image& b, int left, int right) {
  Change c;
  for (int y = 0; y < a.height; ++y) {
    for (int x = left; x < right; ++x) {
      if (a.At(x, y) == b.At(x, y)) continue;
      ++c.pixels;
      c.left = std::min(c.left, x);
      c.right = std::max(c.right, x + 1);
      c.top = std::min(c.top, y);
      c.bottom = std::max(c.bottom, y + 1);
    }
  }
  return c;
}

// The share of pixels in [left, left + kW) that are not black.
double LitShare(const e2e::Image& image, int left) {
  long lit = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = left; x < left + kW; ++x) lit += image.At(x, y) != 0;
  }
  return static_cast<double>(lit) / (static_cast<double>(kW) * kH);
}

// The share of pixels at the same place on both monitors whose colours lie within 24 levels
// of each other in every channel: the same scene at the same size looks the same on both.
double AlikeShare(const e2e::Image& image) {
  long alike = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const std::uint32_t a = image.At(x, y), b = image.At(x + kW, y);
      bool near = true;
      for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        near = near && d <= 24 && d >= -24;
      }
      alike += near;
    }
  }
  return static_cast<double>(alike) / (static_cast<double>(kW) * kH);
}

class TwoMonitors : public ::testing::Test {
 protected:
  void SetUp() override {
    if (s.cannotRun()) GTEST_SKIP() << "no two-monitor X server here: " << s.error();
    ASSERT_TRUE(s.ok()) << s.error();
    ASSERT_EQ(mkdir(s.PlatformFolder().c_str(), 0700), 0);
  }

  void QuitWithEscape(pid_t pid) {
    ASSERT_TRUE(s.Key("Escape"));
    int status = -1;
    ASSERT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status));
    EXPECT_EQ(status, 0);
  }

  e2e::Session s{e2e::SideBySideMonitors{2}};
};

TEST_F(TwoMonitors, AWindowOnEachMonitorAndTheHelpTextWholeOnTheFirst) {
  const pid_t pid = s.Launch({}, kStillScene);
  const std::vector<e2e::WindowInfo> windows = WaitForWindows(s, 2);
  ASSERT_EQ(windows.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(windows[i].x, i * kW) << "window " << i;
    EXPECT_EQ(windows[i].y, 0) << "window " << i;
    EXPECT_EQ(windows[i].width, kW) << "window " << i;
    EXPECT_EQ(windows[i].height, kH) << "window " << i;
  }
  // Past the first 200 frames, whose help text then goes by itself.
  ASSERT_GE(s.CountRepaints(windows[0].id, 230, e2e::Ms{120000}), 230);
  ASSERT_GE(s.CountRepaints(windows[1].id, 5, e2e::Ms{20000}), 5);
  const e2e::Image without = s.Capture();
  s.Screenshot("no-help");
  ASSERT_TRUE(s.Key("F1"));
  ASSERT_GE(s.CountRepaints(windows[0].id, 5, e2e::Ms{20000}), 5);
  ASSERT_GE(s.CountRepaints(windows[1].id, 5, e2e::Ms{20000}), 5);
  const e2e::Image with = s.Capture();
  s.Screenshot("help");
  ASSERT_TRUE(without.ok() && with.ok());
  ASSERT_EQ(with.width, 2 * kW);

  // Both monitors show the aquarium (the backdrop covers them), each at its own size: the same
  // still scene on both, where one picture stretched over both would differ half for half.
  for (int i = 0; i < 2; ++i) {
    const double lit = LitShare(without, i * kW);
    std::printf("monitor %d: %.1f%% lit\n", i, 100 * lit);
    EXPECT_GT(lit, 0.9) << "monitor " << i;
  }
  const double alike = AlikeShare(without);
  std::printf("the two monitors' pictures are %.1f%% alike\n", 100 * alike);
  EXPECT_GT(alike, 0.9);

  // F1 brought the help text back on the first monitor only, well clear of the seam.
  const Change left = Changed(without, with, 0, kW);
  const Change right = Changed(without, with, kW, 2 * kW);
  std::printf("help text: %ld pixels in x %d..%d, y %d..%d; %ld pixels changed on the right\n",
              left.pixels, left.left, left.right, left.top, left.bottom, right.pixels);
  EXPECT_GT(left.pixels, 5000);
  EXPECT_LT(left.right, kW - 100);
  EXPECT_EQ(right.pixels, 0);

  // The menu opens on the first monitor only.
  const e2e::MenuAt onRight{kW + 400, 300}, onLeft{400, 300};
  ASSERT_TRUE(s.Click(onRight.x, onRight.y, 3));
  ASSERT_GE(s.CountRepaints(windows[0].id, 10, e2e::Ms{20000}), 10);
  EXPECT_NE(s.Capture().At(onRight.StripX(), onRight.StripY(0)), e2e::kMenuStrip);
  ASSERT_TRUE(s.Click(onLeft.x, onLeft.y, 3));
  EXPECT_TRUE(e2e::WaitForPixel(s, onLeft.StripX(), onLeft.StripY(0), e2e::kMenuStrip, true,
                                e2e::Ms{10000}))
      << "no menu at the pointer";
  ASSERT_TRUE(s.Key("Escape"));  // closes the menu
  ASSERT_TRUE(e2e::WaitForPixel(s, onLeft.StripX(), onLeft.StripY(0), e2e::kMenuStrip, false,
                                e2e::Ms{10000}));
  QuitWithEscape(pid);
}

TEST_F(TwoMonitors, DisplayOneKeepsTheFullScreenWindowMenuAndOrdinaryWindowOnTheRightMonitor) {
  const pid_t pid = s.Launch({}, {"--display", "1"});
  const std::vector<e2e::WindowInfo> fullScreen = WaitForWindows(s, 1);
  ASSERT_EQ(fullScreen.size(), 1u);
  EXPECT_EQ(fullScreen[0].x, kW);
  EXPECT_EQ(fullScreen[0].y, 0);
  EXPECT_EQ(fullScreen[0].width, kW);
  EXPECT_EQ(fullScreen[0].height, kH);
  ASSERT_GE(s.CountRepaints(fullScreen[0].id, 20, e2e::Ms{30000}), 20);
  const e2e::Image image = s.Capture();
  s.Screenshot("display-1");
  EXPECT_GT(LitShare(image, kW), 0.9);
  EXPECT_LT(LitShare(image, 0), 0.01) << "the left monitor shows the empty desktop";
  // The menu stays on the right monitor where it was opened, near the seam too.
  const e2e::MenuAt menu{kW + 40, 300};
  ASSERT_TRUE(s.Click(menu.x, menu.y, 3));
  EXPECT_TRUE(
      e2e::WaitForPixel(s, menu.StripX(), menu.StripY(0), e2e::kMenuStrip, true, e2e::Ms{10000}))
      << "no menu at the pointer";
  ASSERT_TRUE(s.Key("Escape"));
  ASSERT_TRUE(
      e2e::WaitForPixel(s, menu.StripX(), menu.StripY(0), e2e::kMenuStrip, false, e2e::Ms{10000}));
  QuitWithEscape(pid);

  // The ordinary window, too, is centred on the right monitor, and stays there when it centres
  // itself.
  const pid_t windowed = s.Launch({}, {"--window", "--display", "1"});
  const std::vector<e2e::WindowInfo> windows = WaitForWindows(s, 1);
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].x, kW + (kW - 1280) / 2);
  EXPECT_EQ(windows[0].y, (kH - 720) / 2);
  EXPECT_EQ(windows[0].width, 1280);
  EXPECT_EQ(windows[0].height, 720);
  QuitWithEscape(windowed);
}

// Under a window manager each window is full screen on its own monitor, and both go on being
// drawn: each window's focus gain was once answered by taking the focus, so a stale gain of one
// took it back from the other, and the two handed it to each other with no end, leaving no
// time for a frame. A click moves the keyboard to the right monitor, where Escape ends the
// program, and so does the window manager's close (Alt+F4 in openbox) of that window.
TEST_F(TwoMonitors, UnderAWindowManagerEachWindowIsFullScreenOnItsMonitorAndKeepsDrawing) {
  ASSERT_TRUE(e2e::StartOpenbox(s)) << "openbox did not start";
  for (const char* ending : {"Escape", "alt+F4"}) {
    const pid_t pid = s.Launch();
    const std::vector<e2e::WindowInfo> windows = WaitForWindows(s, 2);
    ASSERT_EQ(windows.size(), 2u) << ending;
    for (int i = 0; i < 2; ++i) {
      EXPECT_TRUE(e2e::IsFullScreen(s, windows[i].id)) << "window " << i;
      e2e::WindowInfo w;
      ASSERT_TRUE(s.GetWindowInfo(windows[i].id, &w));
      EXPECT_EQ(w.x, i * kW) << "window " << i;
      EXPECT_EQ(w.y, 0) << "window " << i;
      EXPECT_EQ(w.width, kW) << "window " << i;
      EXPECT_EQ(w.height, kH) << "window " << i;
    }
    for (int round = 0; round < 2; ++round) {
      for (int i = 0; i < 2; ++i) {
        EXPECT_GE(s.CountRepaints(windows[i].id, 30, e2e::Ms{20000}), 30)
            << "window " << i << (round ? ", after the click" : "");
      }
      if (round == 0) {
        ASSERT_TRUE(s.Click(kW + 400, 500));
      }
    }
    s.Screenshot("openbox");
    ASSERT_TRUE(s.Key(ending));
    int status = -1;
    ASSERT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status)) << ending;
    EXPECT_EQ(status, 0) << ending;
  }
}

// Status 2, the reason on standard error, no window and no settings file.
void ExpectNoSuchDisplay(e2e::Session& s, const std::vector<std::string>& args,
                         const std::string& says) {
  std::string out, err;
  EXPECT_EQ(s.RunToEnd(args, &out, &err), 2) << args.back();
  EXPECT_NE(err.find(says), std::string::npos) << err;
  EXPECT_TRUE(s.FindWindows(e2e::kTitle, false).empty());
  EXPECT_EQ(s.ReadSettingsFile(), "");
}

TEST_F(TwoMonitors, ADisplayThatIsNotThereEndsWithStatusTwo) {
  ExpectNoSuchDisplay(s, {"--display", "2"},
                      "--display 2: there is no display 2 (the displays are 0 to 1)");
}

TEST(OneDisplay, ADisplayThatIsNotThereEndsWithStatusTwo) {
  e2e::Session s;
  ASSERT_TRUE(s.ok()) << s.error();
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--display", "1"},
        std::vector<std::string>{"--window", "--display", "1"}}) {
    ExpectNoSuchDisplay(s, args, "--display 1: there is no display 1 (there is only display 0)");
  }
}

}  // namespace
