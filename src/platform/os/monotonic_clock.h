// The clock that deadlines are measured on: it never jumps with the wall clock.
#pragma once
#include <cstdint>

namespace plat {

// Milliseconds of CLOCK_MONOTONIC. Async-signal-safe.
std::int64_t MonotonicMs();

}  // namespace plat
