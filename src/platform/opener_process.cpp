// OpenerProcess: the middle child that starts the opener and watches it for a moment, and the
// report it sends back, read without blocking; the child's failures map onto the error codes
// the link label explains.
#include "platform/opener_process.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "platform/fd_io.h"
#include "platform/open_url.h"

extern char** environ;

namespace plat {
namespace {

// An opener that is still running after this long has handed the address to a browser that
// it waits for; the middle child stops watching and calls it a success.
constexpr long kOpenerWaitMs = 1000;
constexpr long kPollMs = 5;

// What the middle child tells us about the opener.
struct Report {
  enum Kind : int { kExecFailed, kExited, kStillRunning } kind;
  int value;  // errno for kExecFailed, wait status for kExited
};
static_assert(sizeof(Report) == 8, "the report buffer holds one Report");

int CodeForErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return kOpenUrlFileNotFound;
    case EACCES:
    case EPERM:
      return kOpenUrlAccessDenied;
    case ENOMEM:
    case E2BIG:
      return kOpenUrlOutOfMemory;
    case ENOEXEC:
    case ELIBBAD:
    case EISDIR:
    case ETXTBSY:
      return kOpenUrlBadProgram;
    default:
      return kOpenUrlOutOfResources;
  }
}

// xdg-open's exit codes: 0 done, 2 no such file, 3 no tool to open it with, 4 it failed.
int CodeForStatus(int status) {
  if (WIFEXITED(status)) {
    switch (WEXITSTATUS(status)) {
      case 0:
        return kOpenUrlSuccess;
      case 2:
        return kOpenUrlFileNotFound;
      case 3:
        return kOpenUrlNoAssociation;
      default:
        break;
    }
  }
  return kOpenUrlAssociationInvalid;
}

long MillisecondsSince(const timespec& start) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
}

// The middle child: starts the opener in its own session, waits a short while for it and
// reports. Only async-signal-safe calls: the program has other threads. Never returns.
[[noreturn]] void RunMiddle(int report_fd, const char* path, char* const* argv) {
  Report report{Report::kExecFailed, 0};
  int exec_pipe[2];
  if (pipe2(exec_pipe, O_CLOEXEC) != 0) {
    report.value = errno;
    WriteAll(report_fd, &report, sizeof report);
    _exit(0);
  }
  const pid_t opener = fork();
  if (opener < 0) {
    report.value = errno;
    WriteAll(report_fd, &report, sizeof report);
    _exit(0);
  }
  if (opener == 0) {
    setsid();
    // Nothing of ours (locks, sockets) may live on in the browser.
    syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC);
    execve(path, argv, environ);
    const int error = errno;
    WriteAll(exec_pipe[1], &error, sizeof error);
    _exit(127);
  }
  close(exec_pipe[1]);
  int error = 0;
  const bool exec_failed = ReadExactly(exec_pipe[0], &error, sizeof error);
  close(exec_pipe[0]);
  if (exec_failed) {
    waitpid(opener, nullptr, 0);
    report.value = error;
    WriteAll(report_fd, &report, sizeof report);
    _exit(0);
  }
  timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  report.kind = Report::kStillRunning;
  while (MillisecondsSince(start) < kOpenerWaitMs) {
    int status = 0;
    const pid_t done = waitpid(opener, &status, WNOHANG);
    if (done == opener) {
      report.kind = Report::kExited;
      report.value = status;
      break;
    }
    if (done < 0 && errno != EINTR) break;  // cannot watch it: it runs on its own
    const timespec pause{0, kPollMs * 1000000};
    nanosleep(&pause, nullptr);
  }
  // Leaving now hands a still-running opener to init, which reaps it.
  WriteAll(report_fd, &report, sizeof report);
  _exit(0);
}

}  // namespace

OpenerProcess::~OpenerProcess() {
  if (reportFd_ >= 0) close(reportFd_);
}

bool OpenerProcess::Start(const std::string& path, const std::vector<std::string>& args,
                          int* error) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int report_pipe[2];
  if (pipe2(report_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    *error = CodeForErrno(errno);
    return false;
  }
  const pid_t middle = fork();
  if (middle < 0) {
    *error = errno == ENOMEM ? kOpenUrlOutOfMemory : kOpenUrlOutOfResources;
    close(report_pipe[0]);
    close(report_pipe[1]);
    return false;
  }
  if (middle == 0) {
    close(report_pipe[0]);
    // Its report is 8 bytes into an empty pipe: the write end may stay non-blocking.
    RunMiddle(report_pipe[1], path.c_str(), argv.data());
  }
  close(report_pipe[1]);
  child_ = middle;
  reportFd_ = report_pipe[0];
  got_ = 0;
  reportEnded_ = false;
  return true;
}

bool OpenerProcess::Poll(int* result) {
  if (child_ <= 0) return false;
  while (!reportEnded_) {
    const ssize_t n = read(reportFd_, report_ + got_, sizeof report_ - got_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return false;  // nothing yet
    if (n > 0) got_ += static_cast<std::size_t>(n);
    reportEnded_ = n <= 0 || got_ == sizeof report_;
  }
  // The child leaves right after its report; until it has, look again next time.
  int status = 0;
  pid_t reaped = waitpid(child_, &status, WNOHANG);
  while (reaped < 0 && errno == EINTR) reaped = waitpid(child_, &status, WNOHANG);
  if (reaped == 0) return false;
  child_ = -1;
  close(reportFd_);
  reportFd_ = -1;
  if (got_ != sizeof report_) {
    *result = kOpenUrlOutOfResources;
    return true;
  }
  Report report;
  std::memcpy(&report, report_, sizeof report);
  switch (report.kind) {
    case Report::kExecFailed:
      *result = CodeForErrno(report.value);
      return true;
    case Report::kExited:
      *result = CodeForStatus(report.value);
      return true;
    case Report::kStillRunning:
      *result = kOpenUrlSuccess;
      return true;
  }
  *result = kOpenUrlOutOfResources;
  return true;
}

}  // namespace plat
