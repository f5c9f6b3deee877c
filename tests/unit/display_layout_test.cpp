// LayOutDisplays: the windows for the display lists desktops report, the --display choice and
// its refusal, and where --window's ordinary window goes.
#include "app/display_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// Found by argument lookup from std::vector's comparison, so beside WindowPlacement.
bool operator==(const WindowPlacement& a, const WindowPlacement& b) {
  return a.display == b.display && a.rect == b.rect;
}

namespace {

using plat::Rect;

constexpr Rect kLeft{0, 0, 1920, 1080};
constexpr Rect kRight{1920, 0, 3840, 1080};

struct LayoutCase {
  const char* name;
  std::vector<Rect> displays;
  std::optional<int> only;
  // The windows expected, primary first: display index and rectangle.
  std::vector<WindowPlacement> windows;
};

std::string Describe(const std::vector<WindowPlacement>& windows) {
  std::string text;
  for (const WindowPlacement& w : windows) {
    text += "[" + std::to_string(w.display) + ": " + std::to_string(w.rect.left) + "," +
            std::to_string(w.rect.top) + " " + std::to_string(w.rect.Width()) + "x" +
            std::to_string(w.rect.Height()) + "] ";
  }
  return text;
}

TEST(DisplayLayout, FullScreenWindowsFollowTheDisplays) {
  const Rect portrait{3840, -420, 4920, 1500};
  const Rect laptop{0, 0, 1366, 768};
  const LayoutCase cases[] = {
      {"one display", {kLeft}, std::nullopt, {{0, kLeft}}},
      {"two side by side", {kLeft, kRight}, std::nullopt, {{0, kLeft}, {1, kRight}}},
      // SDL lists the desktop's primary monitor first, wherever it lies: the right one here.
      {"primary on the right", {kRight, kLeft}, std::nullopt, {{0, kRight}, {1, kLeft}}},
      {"three of two sizes",
       {kLeft, kRight, portrait},
       std::nullopt,
       {{0, kLeft}, {1, kRight}, {2, portrait}}},
      {"--display 1", {kLeft, kRight}, 1, {{1, kRight}}},
      {"--display 0", {kLeft, kRight}, 0, {{0, kLeft}}},
      {"--display 0 of one", {kLeft}, 0, {{0, kLeft}}},
      // Mirrored monitors: the copy shows the first one's picture already, and a second
      // window would only cover the first one's help text.
      {"mirrored", {kLeft, kLeft}, std::nullopt, {{0, kLeft}}},
      {"mirrored at a smaller size",
       {kLeft, laptop, kRight},
       std::nullopt,
       {{0, kLeft}, {2, kRight}}},
      // Asked for by name, a mirrored display still gets its window.
      {"--display of a mirror", {kLeft, laptop}, 1, {{1, laptop}}},
      // No display list at all: one frame, which takes plat::Screen's size.
      {"no list", {}, std::nullopt, {{0, Rect{}}}},
  };
  for (const LayoutCase& c : cases) {
    std::vector<WindowPlacement> windows;
    std::string error;
    ASSERT_TRUE(LayOutDisplays(c.displays, c.only, false, &windows, &error)) << c.name << error;
    EXPECT_EQ(windows, c.windows) << c.name << ": " << Describe(windows);
  }
}

TEST(DisplayLayout, AMissingDisplayIsRefusedWithTheDisplaysThereAre) {
  struct Missing {
    std::vector<Rect> displays;
    int only;
    const char* says;
  };
  const Missing cases[] = {
      {{kLeft, kRight}, 2, "--display 2: there is no display 2 (the displays are 0 to 1)"},
      {{kLeft}, 1, "--display 1: there is no display 1 (there is only display 0)"},
      {{}, 0, "--display 0: there is no display 0 (no display was found)"},
      {{kLeft, kRight}, -1, "--display -1: there is no display -1 (the displays are 0 to 1)"},
  };
  for (const Missing& c : cases) {
    for (const bool windowed : {false, true}) {
      std::vector<WindowPlacement> windows{{7, kLeft}};
      std::string error;
      EXPECT_FALSE(LayOutDisplays(c.displays, c.only, windowed, &windows, &error)) << c.says;
      EXPECT_EQ(error, c.says);
      EXPECT_EQ(windows.size(), 1u) << "the output is left alone";
    }
  }
}

TEST(DisplayLayout, TheOrdinaryWindowIsCentredOnItsDisplayAndOnlyOne) {
  const Rect small{1920, 0, 2944, 600};  // smaller than the window
  const LayoutCase cases[] = {
      {"first display", {kLeft, kRight}, std::nullopt, {{0, {320, 180, 1600, 900}}}},
      {"--display 1", {kLeft, kRight}, 1, {{1, {2240, 180, 3520, 900}}}},
      {"primary on the right", {kRight, kLeft}, std::nullopt, {{0, {2240, 180, 3520, 900}}}},
      {"a small display keeps the title bar on it",
       {kLeft, small},
       1,
       {{1, {1920, 0, 1920 + kWindowedWidth, kWindowedHeight}}}},
      {"no list", {}, std::nullopt, {{0, {0, 0, kWindowedWidth, kWindowedHeight}}}},
  };
  for (const LayoutCase& c : cases) {
    std::vector<WindowPlacement> windows;
    std::string error;
    ASSERT_TRUE(LayOutDisplays(c.displays, c.only, true, &windows, &error)) << c.name << error;
    EXPECT_EQ(windows, c.windows) << c.name << ": " << Describe(windows);
  }
}

}  // namespace
