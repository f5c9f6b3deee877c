// The compositor the Wayland tests run in: sway headless shows two outputs side by side under
// its bar, grim sees them, keys typed through the virtual keyboard reach a window, and what
// EGL offers a client there for frames limited to their damage.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "fault_support.h"
#include "sway_support.h"

namespace {

using Clock = std::chrono::steady_clock;
using e2e::Ms;
using e2e::SwaySession;

TEST(SwayHeadless, TwoOutputsSideBySideUnderTheirBar) {
  SwaySession s(2, 1280, 720);
  START_SWAY(s);
  const std::vector<e2e::OutputInfo> outputs = s.Outputs();
  ASSERT_EQ(outputs.size(), 2u);
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    EXPECT_EQ(outputs[i].x, static_cast<int>(i) * 1280) << outputs[i].name;
    EXPECT_EQ(outputs[i].y, 0);
    EXPECT_EQ(outputs[i].width, 1280);
    EXPECT_EQ(outputs[i].height, 720);
  }
  s.Screenshot("desktop");
  const e2e::Image shot = s.Capture();
  ASSERT_EQ(shot.width, 2560);
  ASSERT_EQ(shot.height, 720);
  for (const e2e::OutputInfo& o : outputs) {
    const int middle = o.x + o.width / 2;
    for (int y = 0; y < SwaySession::kBarHeight; ++y)
      EXPECT_EQ(shot.At(middle, y), SwaySession::kBarColour) << o.name << " y " << y;
    EXPECT_EQ(shot.At(middle, o.height / 2), SwaySession::kDesktopColour) << o.name;
  }
  // One output alone, as the tests take them one by one.
  const e2e::Image second = s.Capture(outputs[1].name);
  EXPECT_EQ(second.width, 1280);
  EXPECT_EQ(second.At(640, 3), SwaySession::kBarColour);
}

TEST(SwayHeadless, KeysTypedReachAWindowAndOutputsArrive) {
  SwaySession s(1, 1280, 720);
  START_SWAY(s);
  s.SetEnv("LANG", "C.UTF-8");  // foot wants a UTF-8 locale
  const std::string typed = s.home() + "/typed";
  const pid_t foot =
      s.Launch({"foot", "--app-id=qf-typing", "sh", "-c", "read line; echo \"$line\" > " + typed});
  ASSERT_GT(foot, 0);
  auto deadline = Clock::now() + e2e::kStartTimeout;
  bool shown = false;
  while (!shown && Clock::now() < deadline) {
    for (const SwaySession::View& v : s.Views())
      shown = shown || (v.appId == "qf-typing" && v.visible);
    if (!shown) std::this_thread::sleep_for(Ms{50});
  }
  ASSERT_TRUE(shown) << e2e::ReadFile(s.LogPath("foot"));
  // The terminal may be shown before its shell reads: type until the line arrives.
  std::string line;
  deadline = Clock::now() + e2e::kStartTimeout;
  while ((line = e2e::ReadFile(typed)).empty() && Clock::now() < deadline) {
    ASSERT_TRUE(s.Type("fins"));
    ASSERT_TRUE(s.Key("Return"));
    for (int i = 0; i < 20 && e2e::ReadFile(typed).empty(); ++i)
      std::this_thread::sleep_for(Ms{50});
  }
  EXPECT_EQ(line.substr(0, 4), "fins") << line;
  int status = -1;
  EXPECT_TRUE(s.WaitForExit(foot, e2e::kExitTimeout, &status));

  // An output plugged in while clients run, as the tests of clients that follow them do.
  std::string added;
  ASSERT_TRUE(s.AddOutput(&added));
  std::vector<e2e::OutputInfo> outputs;
  ASSERT_TRUE(s.WaitForOutputs(2, e2e::kStartTimeout, &outputs));
  EXPECT_EQ(outputs[1].name, added);
  EXPECT_EQ(outputs[1].x, 1280);
}

// Not a judgement of the driver: the figures the damage-limited frames depend on, and that
// what EGL lists and what it answers agree.
TEST(SwayHeadless, EglOnThisDriver) {
  SwaySession s(1, 640, 480);
  START_SWAY(s);
  e2e::CheckEglProbe(s, "sway headless");
}

}  // namespace
