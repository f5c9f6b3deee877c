// plat::TickPacer: the 64 Hz system tick for a loop that runs without windows of ours.
#pragma once
#include <cstdint>

namespace plat {

// Ticks fall on the same absolute schedule as the window timers' (timer_queue.h), counted from
// the pacer's construction.
class TickPacer {
 public:
  TickPacer();
  // Microseconds since construction, on the monotonic clock.
  int64_t NowUs() const;
  // Sleeps until the next tick and returns its time. Ticks that passed while the caller worked
  // are not waited for: after a slow frame the next one comes on the next tick to come, and a
  // caller that keeps a pace counts the ticks it missed from the times.
  int64_t WaitForNextTick();

 private:
  int64_t epochNs_ = 0;
  int64_t lastTick_ = 0;
};

}  // namespace plat
