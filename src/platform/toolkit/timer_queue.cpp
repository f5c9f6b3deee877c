// TimerQueue: the tick schedule, coalescing of missed periods and the drain.
#include "platform/toolkit/timer_queue.h"

namespace plat {

// Keeps due times as tick numbers: Set and TakeDue turn now plus a period into a tick, and FindDue
// turns it back into microseconds to compare with the clock. Rounding up keeps a timer from firing
// before its period is over: 10 ms from time 0 gives (640000 + 999999) / 1000000 = tick 1, at
// 15625 us.
int64_t TimerQueue::FirstTickAtOrAfter(int64_t us) {
  // Ceiling of us * 64 / 1e6 in integers; microseconds before the epoch fall on tick 0.
  if (us <= 0) return 0;
  return (us * kTicksPerSecond + kUsPerSecond - 1) / kUsPerSecond;
}

int64_t TimerQueue::NextTickAfterPeriod(uint32_t periodMs, int64_t nowUs) {
  const uint32_t period = periodMs < kMinimumPeriodMs ? kMinimumPeriodMs : periodMs;
  return FirstTickAtOrAfter(nowUs + static_cast<int64_t>(period) * 1000);
}

void TimerQueue::Set(Window* window, uintptr_t id, uint32_t periodMs, int64_t nowUs) {
  const int64_t due = NextTickAfterPeriod(periodMs, nowUs);
  // A restarted timer is updated in place, so it keeps its turn among timers due on the same tick.
  for (Timer& t : timers_) {
    if (t.window == window && t.id == id) {
      t.periodMs = periodMs;
      t.dueTick = due;
      return;
    }
  }
  timers_.push_back({window, id, periodMs, due});
}

bool TimerQueue::Kill(Window* window, uintptr_t id) {
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->window == window && it->id == id) {
      timers_.erase(it);
      return true;
    }
  }
  return false;
}

void TimerQueue::KillAll(Window* window) {
  for (auto it = timers_.begin(); it != timers_.end();) {
    it = it->window == window ? timers_.erase(it) : it + 1;
  }
}

bool TimerQueue::Has(Window* window, uintptr_t id) const {
  for (const Timer& t : timers_) {
    if (t.window == window && t.id == id) return true;
  }
  return false;
}

int TimerQueue::FindDue(int64_t nowUs, Window* window) const {
  int best = -1;
  for (int i = 0; i < static_cast<int>(timers_.size()); ++i) {
    const Timer& t = timers_[i];
    if (window && t.window != window) continue;
    if (TickTimeUs(t.dueTick) > nowUs) continue;
    // The strict comparison gives ties to the earlier entry.
    if (best < 0 || t.dueTick < timers_[best].dueTick) best = i;
  }
  return best;
}

bool TimerQueue::PeekDue(int64_t nowUs, Window* window, Tick* out) const {
  const int i = FindDue(nowUs, window);
  if (i < 0) return false;
  *out = {timers_[i].window, timers_[i].id};
  return true;
}

bool TimerQueue::TakeDue(int64_t nowUs, Window* window, Tick* out) {
  const int i = FindDue(nowUs, window);
  if (i < 0) return false;
  Timer& t = timers_[i];
  *out = {t.window, t.id};
  // Counted from now, not from the old due tick: a 10 ms timer due at tick 1 but taken at 100000
  // us moves on to tick 8.
  t.dueTick = NextTickAfterPeriod(t.periodMs, nowUs);
  return true;
}

bool TimerQueue::NextDueUs(int64_t* dueUs) const {
  if (timers_.empty()) return false;
  int64_t first = timers_.front().dueTick;
  for (const Timer& t : timers_) {
    if (t.dueTick < first) first = t.dueTick;
  }
  *dueUs = TickTimeUs(first);
  return true;
}

}  // namespace plat
