// plat::WriteAll.
#include "platform/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace plat {

// A short write advances and retries: 4 of 10 bytes taken leaves 6. Size 0 returns true without
// calling write.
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

}  // namespace plat
