// plat::ChildProcess: fork, the pipes back to the parent, the deadline, and the reaping.
#include "platform/os/child_process.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/os/monotonic_clock.h"

extern char** environ;

// Set by the sanitizers when they are built in: what runs when one of them stops the process.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace plat {
namespace {

// The longest pause between two looks at a child that is being waited for; the first pauses
// are much shorter, as most children end within a millisecond of being asked to.
constexpr long kMaxPauseNs = 5 * 1000 * 1000;

// A close-on-exec pipe; false with errno set when there is none.
bool MakePipe(Fd* readEnd, Fd* writeEnd) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  *readEnd = Fd(fds[0]);
  *writeEnd = Fd(fds[1]);
  // The parent's end never blocks: the message loop reads it too.
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  return true;
}

pid_t BlockingWait(pid_t pid, int* status) {
  pid_t reaped;
  do {
    reaped = waitpid(pid, status, 0);
  } while (reaped < 0 && errno == EINTR);
  return reaped;
}

}  // namespace

ChildProcess::~ChildProcess() { Discard(); }

void ChildProcess::Discard() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    int status = 0;
    BlockingWait(pid_, &status);
  }
  pid_ = -1;
  deadlineMs_ = kNoDeadline;
  killedAtDeadline_ = false;
  startError_ = 0;
  output_.Close();
  execReport_.Close();
}

ChildEnd ChildProcess::NoChild() const {
  ChildEnd end;
  end.kind = ChildEnd::kFailedToStart;
  end.value = startError_;
  return end;
}

pid_t ChildProcess::Fork(std::int64_t timeoutMs, Fd* parentEnd, Fd* childEnd) {
  Discard();
  Fd readEnd, writeEnd;
  if (!MakePipe(&readEnd, &writeEnd)) {
    startError_ = errno;
    return -1;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    startError_ = errno;
  } else if (pid == 0) {
    readEnd.Close();
    *childEnd = std::move(writeEnd);
  } else {
    pid_ = pid;
    deadlineMs_ = timeoutMs == kNoDeadline ? kNoDeadline : MonotonicMs() + timeoutMs;
    *parentEnd = std::move(readEnd);
  }
  return pid;
}

bool ChildProcess::Start(Body body, void* context, std::int64_t timeoutMs) {
  Fd writeEnd;
  const pid_t pid = Fork(timeoutMs, &output_, &writeEnd);
  if (pid < 0) return false;
  if (pid == 0) {
    // A fault of the body ends the child and nothing else: no crash handler of the parent's
    // may act for it, or report the parent as the one that crashed.
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) signal(sig, SIG_DFL);
    // No exit work of the parent's (atexit, static destructors, stdio buffers) runs here.
    _exit(body(writeEnd.Get(), context));
  }
  return true;
}

bool ChildProcess::Exec(const char* path, char* const* argv, std::int64_t timeoutMs) {
  return ExecWith(path, argv, environ, false, timeoutMs);
}

bool ChildProcess::ExecWith(const char* path, char* const* argv, char* const* envp,
                            bool endWithParent, std::int64_t timeoutMs) {
  const pid_t parent = getpid();
  Fd writeEnd;
  const pid_t pid = Fork(timeoutMs, &execReport_, &writeEnd);
  if (pid < 0) return false;
  if (pid == 0) {
    setsid();
    // SIGTERM, so that a program that cleans up on it does so. A parent that died before
    // this line is seen as a new parent.
    if (endWithParent && (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent)) _exit(127);
    // Nothing of ours (locks, sockets, pipes) may live on in another program.
    syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC);
    execve(path, argv, envp);
    // The report pipe closes by itself when the exec works; only a failure writes to it.
    const int error = errno;
    WriteAll(writeEnd.Get(), &error, sizeof error);
    _exit(127);
  }
  return true;
}

void ChildProcess::Terminate() {
  if (pid_ > 0) kill(pid_, SIGTERM);
}

bool ChildProcess::ReadOutput(void* data, std::size_t size) {
  return output_.Valid() && ReadExactly(output_.Get(), data, size, deadlineMs_);
}

ChildEnd ChildProcess::Reaped(int status) {
  pid_ = -1;
  ChildEnd end;
  if (execReport_.Valid()) {
    // The child is gone, so its report is whole or there is none: this never waits.
    int error = 0;
    ssize_t n;
    do {
      n = read(execReport_.Get(), &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    execReport_.Close();
    if (n == static_cast<ssize_t>(sizeof error)) {
      end.kind = ChildEnd::kFailedToStart;
      end.value = error;
      return end;
    }
  }
  if (WIFSIGNALED(status)) {
    end.kind = killedAtDeadline_ ? ChildEnd::kKilledAtDeadline : ChildEnd::kSignalled;
    end.value = WTERMSIG(status);
  } else {
    end.kind = ChildEnd::kExited;
    end.value = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
  }
  return end;
}

bool ChildProcess::WaitUntil(std::int64_t untilMs, ChildEnd* end) {
  if (pid_ <= 0) {
    *end = NoChild();
    return true;
  }
  long pauseNs = 50 * 1000;
  for (;;) {
    int status = 0;
    const pid_t reaped = waitpid(pid_, &status, WNOHANG);
    if (reaped < 0 && errno == EINTR) continue;
    // A child the system reaped for us (SIGCHLD ignored) has said all it had to say.
    if (reaped == pid_ || reaped < 0) {
      *end = Reaped(reaped == pid_ ? status : 0);
      return true;
    }
    const std::int64_t left = untilMs - MonotonicMs();
    if (left <= 0) return false;
    if (pauseNs > left * 1000000) pauseNs = static_cast<long>(left * 1000000);
    const timespec pause{0, pauseNs};
    nanosleep(&pause, nullptr);
    pauseNs = pauseNs * 2 > kMaxPauseNs ? kMaxPauseNs : pauseNs * 2;
  }
}

ChildEnd ChildProcess::Wait() {
  if (pid_ <= 0) return NoChild();
  if (deadlineMs_ != kNoDeadline) {
    ChildEnd end;
    if (WaitUntil(deadlineMs_, &end)) return end;
    killedAtDeadline_ = true;
    kill(pid_, SIGKILL);
  }
  int status = 0;
  return Reaped(BlockingWait(pid_, &status) == pid_ ? status : 0);
}

bool ChildProcess::Poll(ChildEnd* end) {
  if (WaitUntil(MonotonicMs(), end)) return true;
  if (deadlineMs_ != kNoDeadline && !killedAtDeadline_ && MonotonicMs() >= deadlineMs_) {
    killedAtDeadline_ = true;
    kill(pid_, SIGKILL);
  }
  return false;
}

void ChildProcess::Kill() {
  if (pid_ > 0) kill(pid_, SIGKILL);
}

void ChildProcess::Release() {
  pid_ = -1;
  output_.Close();
  execReport_.Close();
}

}  // namespace plat
