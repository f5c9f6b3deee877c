// Window timer rules: the 10 ms floor, 64 Hz pacing on an absolute schedule, coalescing of
// missed periods, the drain of one window's ticks, and timers yielding to every other message.
#include "platform/toolkit/timer_queue.h"

#include <gtest/gtest.h>

#include "platform/toolkit/message_queue.h"
#include "platform/toolkit/window.h"

namespace {

using plat::TimerQueue;

constexpr int64_t kMs = 1000;  // microseconds

TEST(TimerQueue, FirstTickFallsOnTheSystemTickAfterTheRaisedPeriod) {
  struct Case {
    uint32_t periodMs;
    int64_t firstDueUs;
  };
  const Case cases[] = {
      {0, 15625},                               // raised to 10 ms, then the next 64 Hz tick
      {1, 15625},                               // the frame timer: one tick
      {9, 15625},    {10, 15625}, {16, 31250},  // just over one tick waits for the second
      {200, 203125},                            // 13 ticks
      {500, 500000},                            // exactly on tick 32
  };
  for (const Case& c : cases) {
    TimerQueue q;
    plat::Window w;
    q.Set(&w, 1, c.periodMs, 0);
    int64_t due = -1;
    ASSERT_TRUE(q.NextDueUs(&due));
    EXPECT_EQ(due, c.firstDueUs) << "period " << c.periodMs;
    TimerQueue::Tick tick;
    EXPECT_FALSE(q.TakeDue(c.firstDueUs - 1, nullptr, &tick)) << "period " << c.periodMs;
    EXPECT_TRUE(q.TakeDue(c.firstDueUs, nullptr, &tick)) << "period " << c.periodMs;
  }
}

TEST(TimerQueue, TickScheduleIsExactAndDoesNotDrift) {
  EXPECT_EQ(TimerQueue::TickTimeUs(64), 1000000);
  EXPECT_EQ(TimerQueue::TickTimeUs(64 * 3600), 3600LL * 1000000);  // an hour, to the microsecond
  EXPECT_EQ(TimerQueue::FirstTickAtOrAfter(15625), 1);
  EXPECT_EQ(TimerQueue::FirstTickAtOrAfter(15626), 2);
  EXPECT_EQ(TimerQueue::FirstTickAtOrAfter(0), 0);
}

// A loop that sleeps until the next due tick, wakes `latencyUs` late and spends `workUs` on
// each frame: a 1 ms timer must give 64 frames a second for any latency and work below the
// slack of a tick, over a long run.
TEST(TimerQueue, OneMillisecondTimerPacesAtSixtyFourHertz) {
  struct Case {
    int64_t latencyUs, workUs;
  };
  for (const Case c : {Case{0, 0}, Case{300, 2000}, Case{900, 4500}}) {
    TimerQueue q;
    plat::Window view;
    q.Set(&view, 1, 1, 0);
    int frames = 0;
    int64_t now = 0;
    const int64_t end = 100 * 1000 * kMs;  // 100 s
    while (true) {
      int64_t due = 0;
      ASSERT_TRUE(q.NextDueUs(&due));
      if (due > end) break;
      now = std::max(now, due + c.latencyUs);
      TimerQueue::Tick tick;
      ASSERT_TRUE(q.TakeDue(now, nullptr, &tick));
      ++frames;
      now += c.workUs;
    }
    EXPECT_EQ(frames, 6400) << "latency " << c.latencyUs << " work " << c.workUs;
  }
}

TEST(TimerQueue, MissedPeriodsCollapseIntoOnePendingTick) {
  TimerQueue q;
  plat::Window view;
  q.Set(&view, 1, 1, 0);
  const int64_t late = 1000 * kMs;  // nobody looked for a second: 64 periods went by
  TimerQueue::Tick tick;
  ASSERT_TRUE(q.TakeDue(late, nullptr, &tick));
  EXPECT_EQ(tick.window, &view);
  EXPECT_EQ(tick.id, 1u);
  EXPECT_FALSE(q.TakeDue(late, nullptr, &tick));
  int64_t due = 0;
  ASSERT_TRUE(q.NextDueUs(&due));
  EXPECT_EQ(due, TimerQueue::TickTimeUs(TimerQueue::FirstTickAtOrAfter(late + 10 * kMs)));
}

TEST(TimerQueue, SetRestartsKillStopsAndWindowsAreSeparate) {
  TimerQueue q;
  plat::Window a, b;
  q.Set(&a, 1, 1, 0);
  q.Set(&a, 2, 500, 0);
  q.Set(&b, 1, 1, 0);
  q.Set(&a, 1, 200, 0);  // same id: restarted with the new period, not a second timer
  TimerQueue::Tick tick;
  ASSERT_TRUE(q.TakeDue(20 * kMs, nullptr, &tick));
  EXPECT_EQ(tick.window, &b);
  EXPECT_FALSE(q.TakeDue(20 * kMs, nullptr, &tick));
  EXPECT_TRUE(q.Kill(&a, 1));
  EXPECT_FALSE(q.Kill(&a, 1));
  EXPECT_TRUE(q.Has(&a, 2));
  q.KillAll(&a);
  EXPECT_FALSE(q.Has(&a, 2));
  EXPECT_TRUE(q.Has(&b, 1));
}

// Counts the paints it hands out, as the window tree would for one invalid window.
class OnePaint : public plat::PaintSource {
 public:
  explicit OnePaint(plat::Window* w) : window_(w) {}
  bool NextPaint(plat::Window* filter, plat::Message* out) override {
    if (!pending_ || (filter && filter != window_)) return false;
    pending_ = false;
    *out = plat::Message{};
    out->window = window_;
    out->message = plat::kMsgPaint;
    return true;
  }
  bool pending_ = true;

 private:
  plat::Window* window_;
};

plat::Message Posted(plat::Window* w, uint32_t id) {
  plat::Message m;
  m.window = w;
  m.message = id;
  return m;
}

TEST(MessageQueue, InputAndPostsComeBeforePaintsAndPaintsBeforeDueTimers) {
  plat::MessageQueue q;
  plat::Window view, dialog;
  OnePaint paints(&dialog);
  q.Timers().Set(&view, 1, 1, 0);
  const int64_t now = 50 * kMs;  // the timer is long due
  q.Post(Posted(&view, plat::kMsgMouseMove));
  q.Post(Posted(&dialog, plat::kMsgUser));
  q.Post(Posted(&view, plat::kMsgKeyDown));

  const uint32_t expected[] = {plat::kMsgMouseMove, plat::kMsgUser, plat::kMsgKeyDown,
                               plat::kMsgPaint, plat::kMsgTimer};
  for (uint32_t id : expected) {
    plat::Message m;
    ASSERT_TRUE(q.Peek(&m, now, nullptr, 0, 0, true, &paints));
    EXPECT_EQ(m.message, id);
  }
  plat::Message m;
  EXPECT_FALSE(q.Peek(&m, now, nullptr, 0, 0, true, &paints));
}

// However slow the frames, a message posted during one is taken before the next tick.
TEST(MessageQueue, DueTimerNeverStarvesInputPostedDuringAFrame) {
  plat::MessageQueue q;
  plat::Window view;
  q.Timers().Set(&view, 1, 1, 0);
  int64_t now = 0;
  for (int frame = 0; frame < 20; ++frame) {
    now += 40 * kMs;  // every frame takes longer than a tick
    q.Post(Posted(&view, plat::kMsgKeyDown));
    plat::Message m;
    ASSERT_TRUE(q.Peek(&m, now, nullptr, 0, 0, true, nullptr));
    EXPECT_EQ(m.message, plat::kMsgKeyDown) << "frame " << frame;
    ASSERT_TRUE(q.Peek(&m, now, nullptr, 0, 0, true, nullptr));
    EXPECT_EQ(m.message, plat::kMsgTimer) << "frame " << frame;
  }
}

// The view's drain: peeking its timer messages with removal until none is left drops its
// pending tick and no other window's tick or message.
TEST(MessageQueue, DrainRemovesOnlyThatWindowsTimerMessages) {
  plat::MessageQueue q;
  plat::Window view, player;
  q.Timers().Set(&view, 1, 1, 0);
  q.Timers().Set(&player, 1, 1, 0);
  q.Post(Posted(&view, plat::kMsgUser));
  q.Post(Posted(&view, plat::kMsgTimer));  // a timer message someone posted by hand
  const int64_t now = 100 * kMs;

  plat::Message m;
  int drained = 0;
  while (q.Peek(&m, now, &view, plat::kMsgTimer, plat::kMsgTimer, true, nullptr)) {
    EXPECT_EQ(m.window, &view);
    ++drained;
  }
  EXPECT_EQ(drained, 2);

  ASSERT_TRUE(q.Peek(&m, now, nullptr, 0, 0, true, nullptr));
  EXPECT_EQ(m.message, plat::kMsgUser);
  ASSERT_TRUE(q.Peek(&m, now, nullptr, 0, 0, true, nullptr));
  EXPECT_EQ(m.window, &player);
  EXPECT_EQ(m.message, plat::kMsgTimer);
  EXPECT_FALSE(q.Peek(&m, now, nullptr, 0, 0, true, nullptr));
  // The view's timer still runs: its next tick is the first system tick 10 ms after the drain.
  EXPECT_FALSE(q.Peek(&m, now + 24 * kMs, &view, plat::kMsgTimer, plat::kMsgTimer, true, nullptr));
  EXPECT_TRUE(q.Peek(&m, now + 25 * kMs, &view, plat::kMsgTimer, plat::kMsgTimer, true, nullptr));
}

TEST(MessageQueue, PeekWithoutRemoveLeavesTheMessageAndTheTick) {
  plat::MessageQueue q;
  plat::Window view;
  q.Timers().Set(&view, 7, 1, 0);
  plat::Message m;
  ASSERT_TRUE(q.Peek(&m, 20 * kMs, nullptr, 0, 0, false, nullptr));
  EXPECT_EQ(m.wParam, 7u);
  ASSERT_TRUE(q.Peek(&m, 20 * kMs, nullptr, 0, 0, true, nullptr));
  EXPECT_FALSE(q.Peek(&m, 20 * kMs, nullptr, 0, 0, true, nullptr));
}

TEST(MessageQueue, RemovingAWindowForgetsItsMessagesAndTimers) {
  plat::MessageQueue q;
  plat::Window gone, stays;
  q.Timers().Set(&gone, 1, 1, 0);
  q.Post(Posted(&gone, plat::kMsgUser));
  q.Post(Posted(&stays, plat::kMsgUser));
  q.RemoveWindow(&gone);
  plat::Message m;
  ASSERT_TRUE(q.Peek(&m, 100 * kMs, nullptr, 0, 0, true, nullptr));
  EXPECT_EQ(m.window, &stays);
  EXPECT_FALSE(q.Peek(&m, 100 * kMs, nullptr, 0, 0, true, nullptr));
}

}  // namespace
