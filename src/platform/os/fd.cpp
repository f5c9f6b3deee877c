// plat::Fd. Async-signal-safe, so a child between fork and exec may hold one.
#include "platform/os/fd.h"

#include <unistd.h>

namespace plat {

Fd& Fd::operator=(Fd&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.Release();
  }
  return *this;
}

int Fd::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

bool Fd::Close() {
  const int fd = Release();
  // No retry on EINTR: Linux has freed the descriptor by then, and another thread may
  // already own its number.
  return fd < 0 || close(fd) == 0;
}

}  // namespace plat
