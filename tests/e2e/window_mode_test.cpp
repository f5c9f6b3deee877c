// --window under a real window manager (openbox): an ordinary window of 1280 x 720 with the
// window manager's title bar and edges, not full screen, whose picture fills it again after
// each resize, wider or taller than before; Escape still ends the program.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fault_support.h"
#include "harness.h"
#include "window_manager_support.h"

namespace {

using Clock = std::chrono::steady_clock;

// _NET_FRAME_EXTENTS: left, right, top, bottom.
std::vector<int> FrameExtents(e2e::Session& s, unsigned long window) {
  std::vector<int> extents;
  std::istringstream in(e2e::Property(s, window, "_NET_FRAME_EXTENTS"));
  std::string item;
  while (std::getline(in, item, ',')) extents.push_back(std::atoi(item.c_str()));
  return extents;
}

// The share of the window's pixels in each of its four corner quarters that are not black.
std::vector<double> LitQuarters(const e2e::Image& image, const e2e::WindowInfo& w) {
  std::vector<double> shares;
  for (int qy = 0; qy < 2; ++qy) {
    for (int qx = 0; qx < 2; ++qx) {
      long lit = 0, all = 0;
      for (int y = w.y + qy * w.height / 2; y < w.y + (qy + 1) * w.height / 2; ++y) {
        for (int x = w.x + qx * w.width / 2; x < w.x + (qx + 1) * w.width / 2; ++x) {
          ++all;
          lit += image.At(x, y) != 0;
        }
      }
      shares.push_back(all ? static_cast<double>(lit) / all : 0.0);
    }
  }
  return shares;
}

TEST(WindowMode, AnOrdinaryWindowWhosePictureFollowsItsSize) {
  e2e::Session s(1920, 1080);
  ASSERT_TRUE(s.ok()) << s.error();
  ASSERT_TRUE(e2e::StartOpenbox(s)) << "openbox did not start";

  const pid_t pid = s.Launch({}, {"--window"});
  e2e::WindowInfo w;
  ASSERT_TRUE(s.WaitForWindow(e2e::kTitle, e2e::kStartTimeout, &w));
  ASSERT_GE(s.CountRepaints(w.id, 5, e2e::Ms{20000}), 5);
  EXPECT_EQ(w.width, 1280);
  EXPECT_EQ(w.height, 720);
  // Decorated by the window manager: a title bar above the client area at least.
  const std::vector<int> extents = FrameExtents(s, w.id);
  ASSERT_EQ(extents.size(), 4u) << "no _NET_FRAME_EXTENTS";
  std::printf("frame extents: %d %d %d %d\n", extents[0], extents[1], extents[2], extents[3]);
  EXPECT_GT(extents[2], 10) << "no title bar";
  EXPECT_EQ(Property(s, w.id, "_NET_WM_STATE").find("_NET_WM_STATE_FULLSCREEN"), std::string::npos);
  s.Screenshot("window");

  // Wider and taller, then taller and narrower: the old 1280 x 720 picture would leave black
  // bands above it and to its right.
  struct Size {
    int width, height;
  };
  // To the top left, so that the larger sizes stay on the screen.
  ASSERT_TRUE(s.RunTool({"xdotool", "windowmove", std::to_string(w.id), "0", "0"}));
  for (const Size size : {Size{1600, 900}, Size{900, 1000}}) {
    const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
    ASSERT_TRUE(s.RunTool({"xdotool", "windowsize", std::to_string(w.id),
                           std::to_string(size.width), std::to_string(size.height)}));
    const auto resized = Clock::now() + e2e::Ms{15000};
    while (s.GetWindowInfo(w.id, &w) && (w.width != size.width || w.height != size.height) &&
           Clock::now() < resized) {
      std::this_thread::sleep_for(e2e::Ms{50});
    }
    ASSERT_EQ(w.width, size.width) << name;
    ASSERT_EQ(w.height, size.height) << name;
    ASSERT_GE(s.CountRepaints(w.id, 5, e2e::Ms{20000}), 5) << name;
    const std::vector<double> quarters = LitQuarters(s.Capture(), w);
    s.Screenshot("window-" + name);
    for (std::size_t q = 0; q < quarters.size(); ++q) {
      std::printf("%s: quarter %zu %.1f%% lit\n", name.c_str(), q, 100 * quarters[q]);
      EXPECT_GT(quarters[q], 0.9) << name << " quarter " << q;
    }
  }

  ASSERT_TRUE(s.Key("Escape"));
  int status = -1;
  ASSERT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status));
  EXPECT_EQ(status, 0);
}

}  // namespace
