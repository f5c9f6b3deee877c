// OpenerProcess: the middle child that starts the opener and watches it for a moment, and the
// report it sends back, read without blocking; the child's failures map onto the error codes
// the link label explains.
#include "platform/os/opener_process.h"

#include <errno.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "platform/os/fd_io.h"
#include "platform/os/monotonic_clock.h"
#include "platform/os/open_url.h"

namespace plat {
namespace {

// An opener that is still running after this long has handed the address to a browser that
// it waits for; the middle child stops watching and calls it a success.
constexpr std::int64_t kOpenerWaitMs = 1000;

// What the middle child tells us about the opener.
struct Report {
  enum Kind : std::int32_t { kEnded, kStillRunning } kind;
  ChildEnd end;  // for kEnded
};

// What the middle child runs: the opener's path and argument vector, made before the fork.
struct Command {
  const char* path;
  char* const* argv;
};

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

// xdg-open's exit codes: 0 done, 2 no such file, 3 no tool to open it with, 4 it failed. An
// opener ended by a signal failed too.
int CodeForEnd(const ChildEnd& end) {
  switch (end.kind) {
    case ChildEnd::kFailedToStart:
      return CodeForErrno(end.value);
    case ChildEnd::kExited:
      if (end.value == 0) return kOpenUrlSuccess;
      if (end.value == 2) return kOpenUrlFileNotFound;
      if (end.value == 3) return kOpenUrlNoAssociation;
      return kOpenUrlAssociationInvalid;
    case ChildEnd::kSignalled:
    case ChildEnd::kKilledAtDeadline:
      return kOpenUrlAssociationInvalid;
  }
  return kOpenUrlOutOfResources;
}

// The middle child: starts the opener in its own session, waits a short while for it and
// reports. Only async-signal-safe calls: the program has other threads.
int RunMiddle(int report_fd, void* context) {
  const Command& command = *static_cast<const Command*>(context);
  Report report{Report::kEnded, ChildEnd()};
  ChildProcess opener;
  opener.Exec(command.path, command.argv, kNoDeadline);
  if (!opener.WaitUntil(MonotonicMs() + kOpenerWaitMs, &report.end)) {
    // Leaving now hands the still-running opener to init, which reaps it.
    report.kind = Report::kStillRunning;
    opener.Release();
  }
  // The report is a few bytes into an empty pipe: it never waits for the reader.
  WriteAll(report_fd, &report, sizeof report);
  return 0;
}

}  // namespace

bool OpenerProcess::Start(const std::string& path, const std::vector<std::string>& args,
                          int* error) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  Command command{path.c_str(), argv.data()};
  got_ = 0;
  reportEnded_ = false;
  // The middle child has no deadline of its own: it watches the opener for a bounded time.
  if (!middle_.Start(&RunMiddle, &command, kNoDeadline)) {
    *error = CodeForEnd(middle_.Wait());
    return false;
  }
  return true;
}

bool OpenerProcess::Poll(int* result) {
  static_assert(sizeof(Report) == sizeof report_, "the report buffer holds one Report");
  if (!middle_.Running()) return false;
  while (!reportEnded_) {
    const ssize_t n = read(middle_.Output(), report_ + got_, sizeof report_ - got_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return false;  // nothing yet
    if (n > 0) got_ += static_cast<std::size_t>(n);
    reportEnded_ = n <= 0 || got_ == sizeof report_;
  }
  // The child leaves right after its report; until it has, look again next time.
  ChildEnd middle;
  if (!middle_.Poll(&middle)) return false;
  if (got_ != sizeof report_) {
    *result = kOpenUrlOutOfResources;
    return true;
  }
  Report report;
  std::memcpy(&report, report_, sizeof report);
  *result = report.kind == Report::kStillRunning ? kOpenUrlSuccess : CodeForEnd(report.end);
  return true;
}

}  // namespace plat
