// CFramePace: how many scene steps a frame takes, so that the scene keeps the 64 Hz pace it was
// tuned for however slowly the frames come.
#pragma once
#include <cstdint>

// Ticks fall every 15.625 ms on the monotonic clock (tick k at k * 15625 us, the timer's own
// schedule). A frame steps the scene once for every tick since the last frame, then draws once,
// so a renderer that manages only 20 frames a second still moves the fish, the help text's 200
// steps and the cursor's 100 as 64 ticks a second would. The random numbers are drawn in the
// order of one step per tick either way.
//
// A frame makes up for at most four frames' worth of ticks: 4 at the full pace, 4 * 64 / N
// (rounded up) with a cap of N frames a second, whose frames are meant to come 64 / N ticks
// apart. Frames slower than that (a very slow renderer, a stopped process) lose the rest, so the
// fish never leap across the tank after a stall.
class CFramePace {
 public:
  static constexpr int64_t kTickUs = 15625;
  static constexpr int kTicksPerSecond = 64;
  static constexpr int kFramesMadeUp = 4;

  // The frame cap the frames come at: N frames a second, 0 for none (every tick).
  void SetMaxFps(int fps);
  // The most steps one frame takes.
  int StepLimit() const { return m_nStepLimit; }
  // The steps of the frame drawn at `nowUs` (microseconds on the tick's clock): the ticks since
  // the last frame's, from 1 (the first frame, or a second frame in the same tick, as a paint
  // between two ticks is) up to StepLimit.
  int StepsForFrame(int64_t nowUs);

 private:
  int m_nStepLimit = kFramesMadeUp;
  int64_t m_nLastTick = 0;  // the tick of the last frame
  bool m_bStarted = false;
};
