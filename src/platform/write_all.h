// Writing a whole buffer to a file descriptor, through short writes and interruptions.
#pragma once
#include <cstddef>

namespace plat {

// Writes all `size` bytes of `data` to `fd`; false on the first error. Async-signal-safe, so
// a child between fork and exec may use it.
bool WriteAll(int fd, const void* data, std::size_t size);

}  // namespace plat
