// MessageQueue: message priorities and filtering.
#include "platform/toolkit/message_queue.h"

namespace plat {
namespace {

// Chooses the next message from three sources tried in a fixed order: posted messages, then
// paints, then due timers, with the same id filter held against each. A first and last of 0 switch
// that filter off. A source is asked only when the ones before it had nothing to give.
bool InRange(uint32_t id, uint32_t first, uint32_t last) {
  return (first == 0 && last == 0) || (id >= first && id <= last);
}

}  // namespace

bool MessageQueue::Peek(Message* out, int64_t nowUs, Window* window, uint32_t first, uint32_t last,
                        bool remove, PaintSource* paints) {
  for (auto it = posted_.begin(); it != posted_.end(); ++it) {
    // A quit is for the loop, whatever window filter the caller uses.
    const bool forCaller = !window || it->window == window || it->message == kMsgQuit;
    if (!forCaller || !InRange(it->message, first, last)) continue;
    *out = *it;
    if (remove) posted_.erase(it);
    return true;
  }
  if (paints && InRange(kMsgPaint, first, last) && paints->NextPaint(window, out)) return true;
  if (InRange(kMsgTimer, first, last)) {
    TimerQueue::Tick tick;
    // Peeking leaves the due tick as it is, so the same timer is reported again until it is taken.
    const bool due =
        remove ? timers_.TakeDue(nowUs, window, &tick) : timers_.PeekDue(nowUs, window, &tick);
    if (due) {
      *out = Message{};
      out->window = tick.window;
      out->message = kMsgTimer;
      out->wParam = tick.id;
      return true;
    }
  }
  return false;
}

void MessageQueue::RemoveWindow(Window* window) {
  for (auto it = posted_.begin(); it != posted_.end();) {
    // erase gives back the iterator after the removed message, so neighbours of the same window
    // are not skipped.
    it = it->window == window ? posted_.erase(it) : it + 1;
  }
  timers_.KillAll(window);
}

}  // namespace plat
