// When the help text is shown: the first 200 frames, and 200 shown frames after each F1.
#include <gtest/gtest.h>

#include <vector>

#include "scene/help_text.h"

namespace {

// Runs `frames` frames, pressing F1 (inverting the flag, as the view does) before the
// frames listed in `f1Before`; returns the frames, counted from 1, in which text is drawn.
std::vector<int> ShownFrames(int frames, const std::vector<int>& f1Before) {
  int helpFrames = 0;
  unsigned char showHelp = 1;  // as the view is constructed
  std::vector<int> shown;
  for (int frame = 1; frame <= frames; ++frame) {
    for (int f : f1Before)
      if (f == frame) showHelp = !showHelp;
    if (StepHelpFrames(showHelp, helpFrames)) shown.push_back(frame);
  }
  return shown;
}

std::vector<int> Range(int first, int last) {
  std::vector<int> r;
  for (int f = first; f <= last; ++f) r.push_back(f);
  return r;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(HelpFrames, WhenTheTextIsShown) {
  struct Case {
    const char* name;
    std::vector<int> f1Before;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {"no input: frames 1 to 200", {}, Range(1, 200)},
      // Hidden after frame 100; shown again from 151 for the 100 frames left.
      {"F1 at 100 and at 150", {101, 151}, Join(Range(1, 100), Range(151, 250))},
      // After an expiry the count starts again from 0: a full 200 frames.
      {"F1 after the text expired", {301}, Join(Range(1, 200), Range(301, 500))},
      {"F1 while hidden after a hide", {51, 61, 71}, Join(Range(1, 50), Range(61, 70))},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownFrames(700, c.f1Before), c.shown) << c.name;
}

TEST(HelpFrames, ExpiryClearsTheFlagAndTheCount) {
  int helpFrames = 199;
  unsigned char showHelp = 1;
  EXPECT_TRUE(StepHelpFrames(showHelp, helpFrames));
  EXPECT_EQ(helpFrames, 200);
  EXPECT_FALSE(StepHelpFrames(showHelp, helpFrames));
  EXPECT_EQ(showHelp, 0);
  EXPECT_EQ(helpFrames, 0);
  EXPECT_FALSE(StepHelpFrames(showHelp, helpFrames));
  EXPECT_EQ(helpFrames, 0) << "a hidden text does not count";
}

}  // namespace
