// Whole reads and writes on file descriptors, through short transfers and interruptions.
// All of them are async-signal-safe except ReadToEnd, so a child between fork and exec may
// use them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

// A deadline that never comes.
constexpr std::int64_t kNoDeadline = -1;

// Writes all `size` bytes of `data` to `fd`; false on the first error.
bool WriteAll(int fd, const void* data, std::size_t size);

// Reads exactly `size` bytes into `data`. False when the end of the file or an error comes
// first, or when `deadlineMs` (on MonotonicMs's clock) passes first; nothing tells how much
// arrived then. Without a deadline a non-blocking `fd` is waited on until it has data.
bool ReadExactly(int fd, void* data, std::size_t size, std::int64_t deadlineMs = kNoDeadline);

// Appends everything up to the end of the file to `out`; false on a read error (what was read
// stays in `out`).
bool ReadToEnd(int fd, std::string& out);

}  // namespace plat
