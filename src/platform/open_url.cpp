// Starts the desktop's opener for a web address with fork/exec and maps failures onto the
// error codes the link label explains.
#include "platform/open_url.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/write_all.h"

extern char** environ;

namespace plat {
namespace {

// Error codes the link label has texts for.
constexpr int kOutOfResources = 0;
constexpr int kFileNotFound = 2;
constexpr int kAccessDenied = 5;
constexpr int kOutOfMemory = 8;
constexpr int kBadProgram = 11;
constexpr int kAssociationInvalid = 27;
constexpr int kNoAssociation = 31;

// An opener that is still running after this long has handed the address to a browser
// that it waits for; we stop waiting and call it a success.
constexpr long kOpenerWaitMs = 1000;
constexpr long kPollMs = 5;

// What the middle process tells us about the opener.
struct Report {
  enum Kind : int { kExecFailed, kExited, kStillRunning } kind;
  int value;  // errno for kExecFailed, wait status for kExited
};

int CodeForErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return kFileNotFound;
    case EACCES:
    case EPERM:
      return kAccessDenied;
    case ENOMEM:
    case E2BIG:
      return kOutOfMemory;
    case ENOEXEC:
    case ELIBBAD:
    case EISDIR:
    case ETXTBSY:
      return kBadProgram;
    default:
      return kOutOfResources;
  }
}

// xdg-open's exit codes: 0 done, 2 no such file, 3 no tool to open it with, 4 it failed.
int CodeForStatus(int status) {
  if (WIFEXITED(status)) {
    switch (WEXITSTATUS(status)) {
      case 0:
        return kOpenUrlSuccess;
      case 2:
        return kFileNotFound;
      case 3:
        return kNoAssociation;
      default:
        break;
    }
  }
  return kAssociationInvalid;
}

// Finds a program like execvp would, but before forking: a name with a slash is taken as
// it is; otherwise the first executable regular file of that name in $PATH (empty entries,
// the current folder, are skipped). Returns 0, kFileNotFound or kAccessDenied.
int FindProgram(const std::string& name, std::string* path) {
  auto check = [](const std::string& candidate) {
    struct stat st;
    if (stat(candidate.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return kFileNotFound;
    return access(candidate.c_str(), X_OK) == 0 ? 0 : kAccessDenied;
  };
  if (name.empty()) return kFileNotFound;
  if (name.find('/') != std::string::npos) {
    *path = name;
    return check(name);
  }
  const char* env = std::getenv("PATH");
  const std::string search = env ? env : "/usr/local/bin:/usr/bin:/bin";
  int result = kFileNotFound;
  std::size_t start = 0;
  while (start <= search.size()) {
    std::size_t end = search.find(':', start);
    if (end == std::string::npos) end = search.size();
    if (end > start) {
      const std::string candidate = search.substr(start, end - start) + "/" + name;
      const int found = check(candidate);
      if (found == 0) {
        *path = candidate;
        return 0;
      }
      if (found == kAccessDenied) result = kAccessDenied;
    }
    start = end + 1;
  }
  return result;
}

long MillisecondsSince(const timespec& start) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
}

// Reads exactly size bytes; false on end of file or error first.
bool ReadAll(int fd, void* data, std::size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The middle process: starts the opener in its own session, waits a short while for it and
// reports. Only async-signal-safe calls: the program may have other threads. Never returns.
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
  const bool exec_failed = ReadAll(exec_pipe[0], &error, sizeof error);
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

// Runs one opener; returns kOpenUrlSuccess or an error code.
int RunOpener(const std::string& path, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int report_pipe[2];
  if (pipe2(report_pipe, O_CLOEXEC) != 0) return CodeForErrno(errno);
  const pid_t middle = fork();
  if (middle < 0) {
    const int error = errno;
    close(report_pipe[0]);
    close(report_pipe[1]);
    return error == ENOMEM ? kOutOfMemory : kOutOfResources;
  }
  if (middle == 0) {
    close(report_pipe[0]);
    RunMiddle(report_pipe[1], path.c_str(), argv.data());
  }
  close(report_pipe[1]);
  Report report{Report::kExecFailed, 0};
  const bool got = ReadAll(report_pipe[0], &report, sizeof report);
  close(report_pipe[0]);
  while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
  }
  if (!got) return kOutOfResources;
  switch (report.kind) {
    case Report::kExecFailed:
      return CodeForErrno(report.value);
    case Report::kExited:
      return CodeForStatus(report.value);
    case Report::kStillRunning:
      return kOpenUrlSuccess;
  }
  return kOutOfResources;
}

// Splits one $BROWSER entry at blanks into words; "%s" stands for the address, which is
// appended when no word holds it. No quoting: nothing here is read by a shell.
std::vector<std::string> BrowserCommand(const std::string& entry, const std::string& address) {
  std::vector<std::string> words;
  bool placed = false;
  std::size_t i = 0;
  while (i < entry.size()) {
    while (i < entry.size() && (entry[i] == ' ' || entry[i] == '\t')) ++i;
    if (i >= entry.size()) break;
    std::size_t end = i;
    while (end < entry.size() && entry[end] != ' ' && entry[end] != '\t') ++end;
    std::string word = entry.substr(i, end - i);
    for (std::size_t at = word.find("%s"); at != std::string::npos;
         at = word.find("%s", at + address.size())) {
      word.replace(at, 2, address);
      placed = true;
    }
    words.push_back(word);
    i = end;
  }
  if (!words.empty() && !placed) words.push_back(address);
  return words;
}

}  // namespace

int OpenUrl(const std::string& address) {
  // An address that starts with '-' would reach the opener as an option.
  if (address.empty() || address[0] == '-') return kFileNotFound;

  int result = kFileNotFound;
  std::string path;
  const int found = FindProgram("xdg-open", &path);
  if (found == 0) {
    result = RunOpener(path, {"xdg-open", address});
    if (result == kOpenUrlSuccess) return result;
  } else {
    result = found;
  }

  const char* browser = std::getenv("BROWSER");
  if (!browser) return result;
  const std::string entries = browser;
  std::size_t start = 0;
  while (start <= entries.size()) {
    std::size_t end = entries.find(':', start);
    if (end == std::string::npos) end = entries.size();
    const std::vector<std::string> command =
        BrowserCommand(entries.substr(start, end - start), address);
    if (!command.empty()) {
      const int where = FindProgram(command[0], &path);
      if (where == 0) {
        result = RunOpener(path, command);
        if (result == kOpenUrlSuccess) return result;
      } else if (where == kAccessDenied && result == kFileNotFound) {
        result = kAccessDenied;
      }
    }
    start = end + 1;
  }
  return result;
}

}  // namespace plat
