// The options that change the picture for one run, as the screen shows them: --fish 0 leaves
// no fish, --bubbles 0 no bubbles, --no-backdrop no backdrop sheet, --light 0 a dark tank;
// and the settings file keeps its own values after every one of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fault_support.h"
#include "harness.h"

namespace {

constexpr const char* kTitle = "QuillfinScr";
constexpr int kWidth = 640, kHeight = 480;

// The values these runs must leave in the file. The background is black whatever the file
// says (its colour keys are forced), so without the backdrop only fish and bubbles show.
const char kSettings[] =
    "[Aquarium Settings]\nQIPAONUM=60\nLIGHTQIANGDU=10\n"
    "[Fish Number]\nFish0=1\nFish1=1\nFish2=1\nFish3=1\nFish4=1\nFish5=1\nFish6=1\nFish7=1\n"
    "Fish8=1\nFish9=1\n";

struct Picture {
  double blackShare = 0;  // pixels that are exactly black
  double meanLevel = 0;   // mean of red, green and blue, 0..255
};

Picture Measure(const e2e::Image& image) {
  Picture p;
  long long black = 0, sum = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t c = image.At(x, y);
      if (c == 0) ++black;
      sum += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF);
    }
  }
  const double pixels = static_cast<double>(image.width) * image.height;
  p.blackShare = black / pixels;
  p.meanLevel = sum / pixels / 3.0;
  return p;
}

// Starts the program with `args` on the settings above, hides the help text, lets the fish
// swim in, and returns the picture; then quits with Escape.
Picture RunAndLook(const std::vector<std::string>& args, const std::string& name) {
  e2e::Session s(kWidth, kHeight);
  EXPECT_TRUE(s.ok()) << s.error();
  EXPECT_TRUE(s.RunTool({"mkdir", "-p", s.PlatformFolder()}));
  EXPECT_TRUE(e2e::WriteFile(s.SettingsPath(), kSettings));
  const pid_t pid = s.Launch({}, args);
  e2e::WindowInfo w;
  EXPECT_TRUE(s.WaitForWindow(kTitle, e2e::kStartTimeout, &w)) << name;
  EXPECT_GE(s.CountRepaints(w.id, 3, e2e::Ms{20000}), 3) << name;
  EXPECT_TRUE(s.Key("F1"));
  // All ten fish are in after ten frames, and the first frame's fog is long gone.
  EXPECT_GE(s.CountRepaints(w.id, 20, e2e::Ms{30000}), 20) << name;
  const e2e::Image image = s.Capture();
  s.Screenshot(name);
  EXPECT_TRUE(s.Key("Escape"));
  int status = -1;
  EXPECT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status)) << name;
  EXPECT_EQ(status, 0) << name;
  const std::string file = s.ReadSettingsFile();
  for (const char* line :
       {"QIPAONUM=60\n", "LIGHTQIANGDU=10\n", "Show Terra=1\n", "Fish0=1\n", "Fish9=1\n"}) {
    EXPECT_NE(file.find(line), std::string::npos) << name << ": no " << line << " in\n" << file;
  }
  const Picture p = Measure(image);
  std::printf("%s: %.1f%% black, mean level %.1f\n", name.c_str(), 100 * p.blackShare, p.meanLevel);
  return p;
}

TEST(SceneOptions, NoFishNoBubblesNoBackdropLeaveABlackScreen) {
  EXPECT_EQ(RunAndLook({"--fish", "0", "--bubbles", "0", "--no-backdrop"}, "empty").blackShare,
            1.0);
}

TEST(SceneOptions, TheFilesFishShowWithoutFishZero) {
  EXPECT_LT(RunAndLook({"--bubbles", "0", "--no-backdrop"}, "fish-only").blackShare, 1.0);
}

TEST(SceneOptions, BubblesShowWithBubbles110) {
  EXPECT_LT(
      RunAndLook({"-fish", "0", "-bubbles", "110", "-no-backdrop"}, "bubbles-only").blackShare,
      1.0);
}

TEST(SceneOptions, NoBackdropShowsTheBlackBackground) {
  const Picture with = RunAndLook({}, "backdrop");
  const Picture without = RunAndLook({"--no-backdrop"}, "no-backdrop");
  EXPECT_LT(with.blackShare, 0.05);
  EXPECT_GT(without.blackShare, 0.5);
}

TEST(SceneOptions, LightZeroDarkensTheTank) {
  const Picture full = RunAndLook({"--light", "100"}, "light-100");
  const Picture dark = RunAndLook({"--light=0"}, "light-0");
  EXPECT_LT(dark.meanLevel, full.meanLevel * 0.5);
}

// Redraws of the window in a few seconds, counted from outside: never more than the cap
// allows (one frame may fall on each end of the span), where the uncapped loop draws more.
TEST(SceneOptions, MaxFpsCapsTheFrameRate) {
  constexpr int kSeconds = 4;
  for (const char* fps : {"4", ""}) {
    e2e::Session s(320, 240);
    ASSERT_TRUE(s.ok()) << s.error();
    const std::vector<std::string> args =
        *fps ? std::vector<std::string>{"--max-fps", fps} : std::vector<std::string>{};
    s.Launch({}, args);
    e2e::WindowInfo w;
    ASSERT_TRUE(s.WaitForWindow(kTitle, e2e::kStartTimeout, &w));
    ASSERT_GE(s.CountRepaints(w.id, 2, e2e::Ms{20000}), 2);
    const int frames = s.CountRepaints(w.id, 1000000, e2e::Ms{kSeconds * 1000});
    std::printf("--max-fps %s: %d frames in %d s\n", *fps ? fps : "(none)", frames, kSeconds);
    if (*fps) {
      EXPECT_GE(frames, 1);
      EXPECT_LE(frames, std::atoi(fps) * kSeconds + 2);
    }
  }
}

}  // namespace
