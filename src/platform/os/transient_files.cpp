// TransientFiles: a fixed table of paths that a signal handler can read without locks; a slot
// is claimed with an atomic exchange and shown to the handler only once its path is complete.
#include "platform/os/transient_files.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace plat {
namespace {

enum SlotState { kFree, kFilling, kRecorded };

struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};

// A start has a handful of files at once at most.
constexpr int kSlots = 16;
Slot g_slots[kSlots];

static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the states");

// Opens under way in any thread, and whether the end has begun: once it has, no file is made,
// and the end waits for those under way to be recorded before it removes them (a picture may
// be unpacked on a thread of its own while the end runs on the main thread).
std::atomic<int> g_opening{0};
std::atomic<int> g_ending{0};
// How long the end waits for them at most: an open of a local file takes microseconds.
constexpr int kEndWaitSteps = 200;
constexpr long kEndWaitStepNs = 1000000;

// Holds SIGTERM, SIGINT and SIGHUP back in this thread while it lives.
class HoldEndSignals {
 public:
  HoldEndSignals() {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGTERM);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &held, &before_);
  }
  ~HoldEndSignals() {
    const int saved = errno;
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    errno = saved;
  }

 private:
  sigset_t before_;
};

void Record(const std::string& path) {
  if (path.size() >= PATH_MAX) return;
  for (Slot& slot : g_slots) {
    int expected = kFree;
    if (!slot.state.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.state.store(kRecorded);
    return;
  }
}

}  // namespace

int TransientFiles::Open(const std::string& path, int flags, unsigned mode) {
  HoldEndSignals hold;
  g_opening.fetch_add(1);
  if (g_ending.load() != 0) {
    g_opening.fetch_sub(1);
    errno = EINTR;
    return -1;
  }
  const int fd = open(path.c_str(), flags, static_cast<mode_t>(mode));
  if (fd >= 0) {
    const int saved = errno;
    Record(path);
    errno = saved;
  }
  g_opening.fetch_sub(1);
  return fd;
}

void TransientFiles::Forget(const std::string& path) {
  for (Slot& slot : g_slots) {
    if (slot.state.load() != kRecorded || path != slot.path) continue;
    int expected = kRecorded;
    if (slot.state.compare_exchange_strong(expected, kFree)) return;
  }
}

void TransientFiles::RemoveAll() {
  g_ending.store(1);
  for (int i = 0; i < kEndWaitSteps && g_opening.load() != 0; ++i) {
    struct timespec step = {0, kEndWaitStepNs};
    nanosleep(&step, nullptr);
  }
  for (Slot& slot : g_slots) {
    int expected = kRecorded;
    if (slot.state.compare_exchange_strong(expected, kFilling)) {
      unlink(slot.path);
      slot.state.store(kFree);
    }
  }
}

int TransientFiles::CountForTesting() {
  int count = 0;
  for (const Slot& slot : g_slots) count += slot.state.load() == kRecorded;
  return count;
}

}  // namespace plat
