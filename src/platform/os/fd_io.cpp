// WriteAll, ReadExactly and ReadToEnd.
#include "platform/os/fd_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/monotonic_clock.h"

namespace plat {
namespace {

// Waits until `fd` has something to read (data, its end, or an error) or the deadline passes.
bool WaitReadable(int fd, std::int64_t deadlineMs) {
  for (;;) {
    int timeout = -1;
    if (deadlineMs != kNoDeadline) {
      const std::int64_t left = deadlineMs - MonotonicMs();
      if (left <= 0) return false;
      timeout = left > 1000000 ? 1000000 : static_cast<int>(left);
    }
    pollfd pfd = {fd, POLLIN, 0};
    const int ready = poll(&pfd, 1, timeout);
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

}  // namespace

bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool ReadExactly(int fd, void* data, std::size_t size, std::int64_t deadlineMs) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    // With a deadline, a blocking descriptor must not be read before it has data.
    if (deadlineMs != kNoDeadline && !WaitReadable(fd, deadlineMs)) return false;
    const ssize_t n = read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitReadable(fd, deadlineMs)) return false;
      continue;
    }
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool ReadToEnd(int fd, std::string& out) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace plat
