// The thread's one message queue: posted and input messages in arrival order first, then
// paints, then due timers, so neither a slow frame nor a fast timer ever starves input.
#pragma once
#include <cstdint>
#include <deque>

#include "platform/toolkit/message.h"
#include "platform/toolkit/timer_queue.h"

namespace plat {

// Where the queue finds windows that need painting (the App's window tree).
class PaintSource {
 public:
  // A Paint message for an invalidated, visible window (for `window`, or any when null).
  virtual bool NextPaint(Window* window, Message* out) = 0;

 protected:
  ~PaintSource() = default;
};

class MessageQueue {
 public:
  void Post(const Message& msg) { posted_.push_back(msg); }

  // The next message for `window` (any when null) with an id in [first, last] (every id when
  // both are 0). `remove` takes it off the queue; a taken timer schedules its next tick.
  bool Peek(Message* out, int64_t nowUs, Window* window, uint32_t first, uint32_t last, bool remove,
            PaintSource* paints);

  // Forgets every posted message and timer of a window that is going away.
  void RemoveWindow(Window* window);

  TimerQueue& Timers() { return timers_; }
  const TimerQueue& Timers() const { return timers_; }

 private:
  std::deque<Message> posted_;
  TimerQueue timers_;
};

}  // namespace plat
