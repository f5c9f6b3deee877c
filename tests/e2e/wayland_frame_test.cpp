// The program of its own on Wayland through SDL, under sway with two outputs and a bar: full
// screen is the compositor's full-screen state on every output, over the bar; a window is an
// ordinary window the compositor tiles. (The saver on every output takes layer surfaces where
// the compositor offers them: wayland_saver_test.)
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "fault_support.h"
#include "stand_in_daemon.h"
#include "sway_session.h"

namespace {

using Clock = std::chrono::steady_clock;
using e2e::Ms;
using e2e::SwaySession;

struct FrameCase {
  const char* name;
  std::vector<std::string> args;
  bool fullScreen;  // one full-screen frame per output, the bar covered
  const char* endKey;
};

class WaylandFrame : public ::testing::TestWithParam<FrameCase> {};

// The program's frames as sway lists them, once `count` are shown.
bool WaitForFrames(SwaySession& s, pid_t pid, std::size_t count,
                   std::vector<SwaySession::View>* out) {
  const auto deadline = Clock::now() + e2e::kStartTimeout;
  do {
    out->clear();
    for (const SwaySession::View& v : s.Views()) {
      if (v.pid == pid && v.visible) out->push_back(v);
    }
    if (out->size() >= count) return true;
    std::this_thread::sleep_for(Ms{100});
  } while (Clock::now() < deadline);
  return false;
}

TEST_P(WaylandFrame, AsTheCompositorShowsIt) {
  const FrameCase& c = GetParam();
  SwaySession s(2, 1280, 720);
  if (s.cannotRun()) GTEST_SKIP() << s.error();
  ASSERT_TRUE(s.ok()) << s.error();
  const std::string program = s.CopyProgram(QUILLFIN_BINARY);
  ASSERT_FALSE(program.empty());
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), c.args.begin(), c.args.end());
  const pid_t pid = s.Launch(argv);
  ASSERT_GT(pid, 0);
  const std::vector<e2e::OutputInfo> outputs = s.Outputs();
  ASSERT_EQ(outputs.size(), 2u);

  std::vector<SwaySession::View> frames;
  ASSERT_TRUE(WaitForFrames(s, pid, c.fullScreen ? outputs.size() : 1, &frames))
      << e2e::ReadFile(s.LogPath(program));
  if (c.fullScreen) {
    // Wait until each output is covered: the frames are drawn a moment after they are mapped.
    const auto deadline = Clock::now() + e2e::kStartTimeout;
    std::vector<e2e::Image> shots;
    bool covered = false;
    while (!covered && Clock::now() < deadline) {
      std::this_thread::sleep_for(Ms{100});
      WaitForFrames(s, pid, outputs.size(), &frames);
      shots.clear();
      covered = true;
      for (const e2e::OutputInfo& o : outputs) {
        shots.push_back(s.Capture(o.name));
        const e2e::Image& shot = shots.back();
        covered = covered && shot.ok() && e2e::ShowsScene(e2e::Judge(shot));
        for (int x = 0; covered && x < shot.width; x += 16) {
          for (int y = 0; covered && y < SwaySession::kBarHeight; ++y)
            covered = shot.At(x, y) != SwaySession::kBarColour;
        }
      }
    }
    s.Screenshot(std::string("full-screen-") + c.name);
    EXPECT_TRUE(covered) << "a bar or an output without the aquarium (see the screenshot)";
    ASSERT_EQ(frames.size(), outputs.size());
    for (const e2e::OutputInfo& o : outputs) {
      int onIt = 0;
      for (const SwaySession::View& v : frames) {
        if (v.output != o.name) continue;
        ++onIt;
        EXPECT_EQ(v.fullscreenMode, 1) << o.name;
        EXPECT_EQ(v.x, o.x) << o.name;
        EXPECT_EQ(v.y, o.y) << o.name;
        EXPECT_EQ(v.width, o.width) << o.name;
        EXPECT_EQ(v.height, o.height) << o.name;
      }
      EXPECT_EQ(onIt, 1) << "frames on " << o.name;
    }
  } else {
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].fullscreenMode, 0);
    // Tiled below the bar, which stays in view over the aquarium.
    EXPECT_GE(frames[0].y, SwaySession::kBarHeight);
    const auto deadline = Clock::now() + e2e::kStartTimeout;
    e2e::Image shot;
    do {
      std::this_thread::sleep_for(Ms{100});
      shot = s.Capture(frames[0].output);
    } while (!(shot.ok() && e2e::ShowsScene(e2e::Judge(shot))) && Clock::now() < deadline);
    s.Screenshot("windowed");
    EXPECT_TRUE(shot.ok() && e2e::ShowsScene(e2e::Judge(shot)));
    EXPECT_EQ(shot.At(shot.width / 2, 3), SwaySession::kBarColour);
  }

  // The key that ends it as on X11.
  ASSERT_TRUE(s.Key(c.endKey));
  int status = -1;
  ASSERT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status)) << c.endKey << " did not end it";
  EXPECT_EQ(status, 0) << e2e::ReadFile(s.LogPath(program));
}

INSTANTIATE_TEST_SUITE_P(Sway, WaylandFrame,
                         ::testing::Values(FrameCase{"FullScreenOnEveryOutput", {}, true, "Escape"},
                                           FrameCase{"Windowed", {"--window"}, false, "Escape"}),
                         [](const ::testing::TestParamInfo<FrameCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
