// plat::ChildProcess: a piece of work run in a child process with a deadline, so that whatever
// it does (crash, hang, wait on something slow) costs the program nothing but that piece. The
// caller either waits for it (blocking, never past the deadline) or looks at it from the
// message loop without ever waiting.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

#include "platform/os/fd.h"
#include "platform/os/fd_io.h"

namespace plat {

// How a child ended.
struct ChildEnd {
  enum Kind : std::int32_t {
    kExited,            // it ended on its own: `value` is its exit status
    kSignalled,         // a signal ended it (a crash, or Kill): `value` is the signal
    kKilledAtDeadline,  // it still ran at its deadline, so it was killed
    kFailedToStart,     // there is no child, or its program did not start: `value` is errno
  };
  Kind kind = kFailedToStart;
  std::int32_t value = 0;
};

// One child. Start and Exec, and everything after them, are async-signal-safe, so a child may
// run a ChildProcess of its own (the link opener's watcher does).
class ChildProcess {
 public:
  // The work of a Start child: `output` is its end of the pipe to the parent, `context` the
  // caller's. What it returns is the child's exit status. It runs in a copy of a program that
  // may have other threads: only what is safe after fork may be called. A fault in it ends
  // the child alone: the crash handlers of the parent (a sanitizer's, a fuzzer's) are off.
  using Body = int (*)(int output, void* context);

  ChildProcess() = default;
  // A child still being watched is killed and reaped: none is left behind. Starting again
  // does the same to the previous child first.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Forks a child that runs `body`. Its output reaches Output() (non-blocking, close-on-exec).
  // `timeoutMs` from now is the deadline, kNoDeadline for none. False when no child could be
  // made; Wait and Poll then report kFailedToStart.
  bool Start(Body body, void* context, std::int64_t timeoutMs);
  // Forks a child that runs the program at `path` with `argv` (argv[0] its name, a null entry
  // last; both made before the call) in a session of its own, with no descriptor of ours
  // beyond 0, 1 and 2. It has no output. A program that cannot be started shows as
  // kFailedToStart with exec's errno once the child is reaped. False as for Start.
  bool Exec(const char* path, char* const* argv, std::int64_t timeoutMs);
  // The same with the environment `envp` (made before the call) instead of ours; with
  // `endWithParent` the child gets SIGTERM when this process ends, however it ends.
  bool ExecWith(const char* path, char* const* argv, char* const* envp, bool endWithParent,
                std::int64_t timeoutMs);

  // The parent's end of a Start child's pipe; -1 for an Exec child.
  int Output() const { return output_.Get(); }
  // Reads exactly `size` bytes of the output, waiting no later than the deadline. False when
  // the child ends its output first, or the deadline passes.
  bool ReadOutput(void* data, std::size_t size);

  // Waits for the child to end and reaps it; with no child, says kFailedToStart. At the
  // deadline a child still running is killed (kKilledAtDeadline); without a deadline this
  // waits as long as the child runs.
  ChildEnd Wait();
  // Waits until `untilMs` (MonotonicMs) at the latest, without killing anything: true, with the
  // end in *end, once the child has ended and been reaped; false while it runs.
  bool WaitUntil(std::int64_t untilMs, ChildEnd* end);
  // Looks without waiting: true, with the end in *end, once the child has ended and been
  // reaped. A child past its deadline is killed here, and reaped by a later look.
  bool Poll(ChildEnd* end);
  // Ends a running child now with SIGKILL; Wait or Poll then reap it.
  void Kill();
  // Asks a running child to end with SIGTERM; Wait, WaitUntil or Poll then reap it.
  void Terminate();
  // Stops watching a running child and leaves it to run on its own: when this process ends,
  // the system reaps it. Nothing is reported for it afterwards.
  void Release();

  // True from a successful Start or Exec until the child is reaped or released.
  bool Running() const { return pid_ > 0; }

 private:
  // Discards any previous child, makes a pipe and forks. The parent keeps the child's pid and
  // deadline and gets the pipe's read end in *parentEnd; the child gets 0 and the write end in
  // *childEnd. -1 when no child could be made.
  pid_t Fork(std::int64_t timeoutMs, Fd* parentEnd, Fd* childEnd);
  // Kills and reaps a child still watched and forgets everything about it.
  void Discard();
  // The end reported when there is no child: none was started, or it failed to start.
  ChildEnd NoChild() const;
  // Takes a wait status of the reaped child as its end.
  ChildEnd Reaped(int status);

  pid_t pid_ = -1;
  std::int64_t deadlineMs_ = kNoDeadline;
  bool killedAtDeadline_ = false;
  int startError_ = 0;  // errno of a failed Start or Exec
  Fd output_;           // Start: the child's output
  Fd execReport_;       // Exec: exec's errno when it failed, nothing when it worked
};

}  // namespace plat
