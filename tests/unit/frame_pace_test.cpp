// CFramePace: the steps a frame takes from the times frames are drawn at, the limit on what a
// late frame makes up, and the pace of the whole loop (the platform's timer schedule, the frame
// cap and frames of a given cost) against the 64 ticks a second the scene was tuned for.
#include "app/frame_pace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/frame_rate_cap.h"
#include "platform/toolkit/timer_queue.h"
#include "platform/toolkit/window.h"

namespace {

constexpr int64_t kTick = CFramePace::kTickUs;

TEST(FramePace, StepsAreTheTicksSinceTheLastFrame) {
  struct Case {
    const char* what;
    std::vector<int64_t> framesUs;
    std::vector<int> steps;
  };
  const Case cases[] = {
      {"one frame a tick", {kTick, 2 * kTick, 3 * kTick}, {1, 1, 1}},
      {"frames late within their tick count from the tick",
       {kTick + 9000, 2 * kTick + 15000, 3 * kTick + 100},
       {1, 1, 1}},
      {"missed ticks are made up", {0, kTick, 3 * kTick, 4 * kTick, 7 * kTick}, {1, 1, 2, 1, 3}},
      {"a frame one microsecond short of a tick has not reached it",
       {kTick, 3 * kTick - 1, 3 * kTick},
       {1, 1, 1}},
      {"a second frame in the same tick (a paint) still steps once",
       {5 * kTick, 5 * kTick + 10, 6 * kTick},
       {1, 1, 1}},
      {"at most four steps, and no catching up after a stall",
       {0, 5 * kTick, 3600 * 64 * kTick, 3600 * 64 * kTick + kTick},
       {1, 4, 4, 1}},
  };
  for (const Case& c : cases) {
    CFramePace pace;
    std::vector<int> steps;
    for (int64_t us : c.framesUs) steps.push_back(pace.StepsForFrame(us));
    EXPECT_EQ(steps, c.steps) << c.what;
  }
}

// Four frames' worth of ticks: a cap of N frames a second spaces frames 64 / N ticks apart.
TEST(FramePace, TheLimitIsFourFramesWorthOfTicks) {
  struct Case {
    int fps, limit;
  };
  for (const Case& c : {Case{0, 4}, Case{64, 4}, Case{32, 8}, Case{30, 9}, Case{16, 16},
                        Case{8, 32}, Case{5, 52}, Case{1, 256}}) {
    CFramePace pace;
    pace.SetMaxFps(c.fps);
    EXPECT_EQ(pace.StepLimit(), c.limit) << c.fps;
    pace.StepsForFrame(0);
    EXPECT_EQ(pace.StepsForFrame(1000 * kTick), c.limit) << c.fps;
  }
  CFramePace pace;
  pace.SetMaxFps(8);
  pace.SetMaxFps(0);
  EXPECT_EQ(pace.StepLimit(), 4) << "the cap taken off again";
}

struct LoopRun {
  int frames = 0;
  int steps = 0;
  int64_t firstTick = 0, lastTick = 0;       // of the first and the last frame
  int fewestSteps = 1 << 30, mostSteps = 0;  // of one frame, after the first
};

// The view's loop as the program runs it: the 1 ms frame timer on the platform's own tick
// schedule, the frame cap, and each frame drawn in costUs() microseconds, for `seconds`.
template <typename Cost>
LoopRun RunLoop(int maxFps, int seconds, Cost costUs) {
  plat::TimerQueue timers;
  plat::Window view;
  CFrameRateCap cap;
  cap.SetMaxFps(maxFps);
  CFramePace pace;
  pace.SetMaxFps(maxFps);
  int64_t now = 0;
  timers.Set(&view, 1, 1, now);
  LoopRun run;
  for (;;) {
    int64_t due = 0;
    timers.NextDueUs(&due);
    now = std::max(now, due);
    if (now >= seconds * 1000000LL) break;
    plat::TimerQueue::Tick tick;
    timers.TakeDue(now, nullptr, &tick);
    if (!cap.FrameDue(now)) continue;
    const int steps = pace.StepsForFrame(now);
    if (run.frames == 0) run.firstTick = now / kTick;
    if (run.frames > 0) {
      run.fewestSteps = std::min(run.fewestSteps, steps);
      run.mostSteps = std::max(run.mostSteps, steps);
    }
    run.lastTick = now / kTick;
    ++run.frames;
    run.steps += steps;
    now += costUs();
  }
  return run;
}

// Whatever a frame costs, up to four frames' worth of ticks, and whatever the cap, the scene is
// stepped once for every tick from the first frame's to the last's. Steady frames share the
// ticks out evenly (2, 3, 2, 3 for 2.5 ticks), never in bursts.
TEST(FramePace, TheLoopStepsOncePerTick) {
  struct Case {
    int maxFps;
    int64_t costUs;
    int frames;  // in 10 s
  };
  // The last is slower than its cap asks and still within four of the cap's frames.
  const Case cases[] = {
      {0, 2000, 640}, {0, 20000, 480}, {0, 39062, 256}, {0, 62000, 161},  {30, 2000, 300},
      {8, 2000, 80},  {8, 190000, 53}, {1, 2000, 10},   {20, 70000, 143},
  };
  for (const Case& c : cases) {
    const LoopRun run = RunLoop(c.maxFps, 10, [&] { return c.costUs; });
    const std::string what =
        "cap " + std::to_string(c.maxFps) + ", frames of " + std::to_string(c.costUs) + " us";
    EXPECT_NEAR(run.frames, c.frames, 1) << what;
    EXPECT_EQ(run.steps, 1 + run.lastTick - run.firstTick) << what;
    EXPECT_LE(run.mostSteps - run.fewestSteps, 1)
        << what << ": " << run.fewestSteps << " to " << run.mostSteps << " steps";
  }
}

// Frames of every cost from under a millisecond to four ticks, in no order: the steps still add
// up to the ticks, however long the program runs.
TEST(FramePace, UnevenFramesDoNotDrift) {
  uint32_t state = 12345;
  const LoopRun run = RunLoop(0, 600, [&] {
    state = state * 1103515245u + 12345u;
    return static_cast<int64_t>(500 + (state >> 8) % 62000);
  });
  EXPECT_EQ(run.steps, 1 + run.lastTick - run.firstTick);
  EXPECT_GT(run.lastTick, 600 * 64 - 5);
  EXPECT_LE(run.mostSteps, 4);
}

// Frames slower than four ticks lose what is beyond: the scene slows down then, but a frame never
// moves it by more than four ticks.
TEST(FramePace, FramesSlowerThanFourTicksStepFourTimes) {
  const LoopRun run = RunLoop(0, 10, [] { return int64_t{100000}; });
  EXPECT_NEAR(run.frames, 100, 1);
  EXPECT_EQ(run.fewestSteps, 4);
  EXPECT_EQ(run.mostSteps, 4);
}

}  // namespace
