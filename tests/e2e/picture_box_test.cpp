// The user's own background pictures as a person meets them: a picture that cannot be
// loaded is reported at start-up in a box naming it, and the aquarium comes up once the box
// is confirmed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "harness.h"

namespace {

constexpr const char* kTitle = "QuillfinScr";
constexpr int kWidth = 1024, kHeight = 768;

// The box carries the program's name like the main window; it is the small one.
bool WaitForBox(e2e::Session& s, e2e::WindowInfo* box) {
  for (int attempt = 0; attempt < 300; ++attempt) {
    if (!s.WaitForWindow(kTitle, e2e::kStartTimeout, box)) return false;
    if (box->width < kWidth / 2) return true;
  }
  return false;
}

TEST(PictureBox, UnloadablePictureIsNamedInAStartUpBox) {
  e2e::Session s(kWidth, kHeight);
  ASSERT_TRUE(s.ok()) << s.error();
  const std::string a = s.home() + "/reef.png", c = s.home() + "/lagoon.jpg";
  const std::string missing = s.home() + "/gone.jpg";
  ASSERT_EQ(std::system(("convert -size 64x48 gradient:navy-cyan '" + a +
                         "' && convert -size "
                         "40x40 plasma:fractal '" +
                         c + "'")
                            .c_str()),
            0);
  mkdir(s.ConfigDir().c_str(), 0700);
  mkdir(s.PlatformFolder().c_str(), 0700);
  std::ofstream(s.SettingsPath()) << "[Custom Images]\nImageSum=3\nImageList0=" << a
                                  << "\nImageList1=" << missing << "\nImageList2=" << c << "\n";
  const pid_t pid = s.Launch();

  e2e::WindowInfo box;
  ASSERT_TRUE(WaitForBox(s, &box));
  EXPECT_GT(box.width, 150);
  // Wait for its face to be painted, then keep a picture of it.
  e2e::Image shot;
  for (int attempt = 0; attempt < 100; ++attempt) {
    shot = s.Capture();
    if (shot.ok() && shot.At(box.x + 4, box.y + 4) == 0xC0C0C0) break;
  }
  ASSERT_TRUE(shot.ok());
  EXPECT_EQ(shot.At(box.x + 4, box.y + 4), 0xC0C0C0u);
  s.Screenshot("picture-box");

  ASSERT_TRUE(s.Key("Return"));
  // One box only: the other two pictures load, and the full-screen window follows.
  e2e::WindowInfo aquarium;
  ASSERT_TRUE(s.WaitForWindow(kTitle, e2e::kStartTimeout, &aquarium));
  for (int attempt = 0; attempt < 300 && aquarium.width != kWidth; ++attempt)
    ASSERT_TRUE(s.WaitForWindow(kTitle, e2e::kStartTimeout, &aquarium));
  EXPECT_EQ(aquarium.width, kWidth);
  EXPECT_EQ(aquarium.height, kHeight);
  EXPECT_GE(s.CountRepaints(aquarium.id, 10, e2e::Ms{20000}), 10);
  EXPECT_EQ(s.FindWindows(kTitle).size(), 1u);
  EXPECT_TRUE(s.IsRunning(pid));
  ASSERT_TRUE(s.Key("Escape"));
  int status = -1;
  ASSERT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status));
  EXPECT_EQ(status, 0);
}

}  // namespace
