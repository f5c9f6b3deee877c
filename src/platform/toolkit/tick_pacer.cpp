// TickPacer over CLOCK_MONOTONIC and an absolute clock_nanosleep.
#include "platform/toolkit/tick_pacer.h"

#include <time.h>

#include <cerrno>

#include "platform/toolkit/timer_queue.h"

namespace plat {
namespace {

// Sleeps until absolute deadlines, counted from an epoch on the same clock, so the caller's
// working time does not add up to drift.
int64_t MonotonicNs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace

TickPacer::TickPacer() : epochNs_(MonotonicNs()) {}

int64_t TickPacer::NowUs() const { return (MonotonicNs() - epochNs_) / 1000; }

int64_t TickPacer::WaitForNextTick() {
  const int64_t now = NowUs();
  // The + 1 makes a call that lands exactly on a tick wait for the following one: at 15625 us it
  // picks tick 2.
  int64_t tick = TimerQueue::FirstTickAtOrAfter(now + 1);
  if (tick <= lastTick_) tick = lastTick_ + 1;
  lastTick_ = tick;
  const int64_t dueNs = epochNs_ + TimerQueue::TickTimeUs(tick) * 1000;
  timespec due;
  due.tv_sec = static_cast<time_t>(dueNs / 1000000000);
  due.tv_nsec = static_cast<long>(dueNs % 1000000000);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR) {
  }
  return TimerQueue::TickTimeUs(tick);
}

}  // namespace plat
