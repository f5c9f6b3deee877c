// CFrameRateCap against the 64 Hz tick: the frames it lets through per second, with ticks
// as fast as the timer gives them and with the slow frames of a software renderer.
#include "app/frame_rate_cap.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Frames drawn in `seconds` when a tick comes every `ticksApart` system ticks.
int FramesIn(CFrameRateCap& cap, int seconds, int ticksApart) {
  int frames = 0;
  for (int64_t tick = 0; tick < 64 * seconds; tick += ticksApart) {
    if (cap.FrameDue(tick * 1000000 / 64)) ++frames;
  }
  return frames;
}

TEST(FrameRateCap, HoldsTheAverageToTheCap) {
  for (int fps : {1, 5, 10, 24, 25, 30, 33, 50, 63}) {
    CFrameRateCap cap;
    cap.SetMaxFps(fps);
    const int frames = FramesIn(cap, 60, 1);
    EXPECT_GE(frames, fps * 60 - 1) << fps;
    EXPECT_LE(frames, fps * 60 + 1) << fps;
  }
}

TEST(FrameRateCap, NoCapAndTheFullPaceDrawEveryTick) {
  for (int fps : {0, 64}) {
    CFrameRateCap cap;
    cap.SetMaxFps(fps);
    EXPECT_EQ(FramesIn(cap, 10, 1), 640) << fps;
  }
}

// Frames slower than the cap allows are all drawn, and the cap does not make up for them
// later with a burst.
TEST(FrameRateCap, SlowFramesAreNotCaughtUpAfterwards) {
  CFrameRateCap cap;
  cap.SetMaxFps(30);
  EXPECT_EQ(FramesIn(cap, 10, 6), 107);  // every tick is a frame: 64 / 6 a second
  int frames = 0;
  for (int64_t tick = 640; tick < 640 + 64; ++tick) {
    if (cap.FrameDue(tick * 1000000 / 64)) ++frames;
  }
  EXPECT_LE(frames, 31);
}

}  // namespace
