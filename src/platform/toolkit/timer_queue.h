// Window timers paced by a 64 Hz system tick: due times on an absolute tick schedule, at most
// one pending tick per timer, and the removal of a window's pending ticks.
#pragma once
#include <cstdint>
#include <vector>

namespace plat {

class Window;

class TimerQueue {
 public:
  // The system tick: tick k falls at exactly k * 1000000 / 64 microseconds after the epoch,
  // so the schedule never drifts however long the program runs.
  static constexpr int64_t kTicksPerSecond = 64;
  static constexpr int64_t kUsPerSecond = 1000000;
  static constexpr uint32_t kMinimumPeriodMs = 10;

  struct Tick {
    Window* window;
    uintptr_t id;
  };

  // Starts timer (window, id), or restarts it with the new period. The first tick is the
  // first system tick at least one period (raised to kMinimumPeriodMs) after nowUs.
  void Set(Window* window, uintptr_t id, uint32_t periodMs, int64_t nowUs);
  // False when there was no such timer.
  bool Kill(Window* window, uintptr_t id);
  void KillAll(Window* window);
  bool Has(Window* window, uintptr_t id) const;

  // The longest-waiting timer that is due at nowUs (for `window`, or any when null). Taking it
  // schedules its next tick one period after nowUs, so missed periods collapse into this one.
  bool TakeDue(int64_t nowUs, Window* window, Tick* out);
  // The same without taking it.
  bool PeekDue(int64_t nowUs, Window* window, Tick* out) const;

  // When the next timer falls due (it may be in the past); false when there is no timer.
  bool NextDueUs(int64_t* dueUs) const;

  static int64_t TickTimeUs(int64_t tick) { return tick * kUsPerSecond / kTicksPerSecond; }
  static int64_t FirstTickAtOrAfter(int64_t us);

 private:
  struct Timer {
    Window* window;
    uintptr_t id;
    uint32_t periodMs;
    int64_t dueTick;
  };
  static int64_t NextTickAfterPeriod(uint32_t periodMs, int64_t nowUs);
  int FindDue(int64_t nowUs, Window* window) const;

  std::vector<Timer> timers_;  // in the order they were set: ties go to the older timer
};

}  // namespace plat
