// The clock that deadlines are measured on: it never jumps with the wall clock.
#pragma once
#include <cstdint>

namespace plat {

// Milliseconds of CLOCK_MONOTONIC. Async-signal-safe.
std::int64_t MonotonicMs();
// Microseconds of CLOCK_MONOTONIC, the scene's clock. Async-signal-safe.
std::int64_t MonotonicUs();

}  // namespace plat
