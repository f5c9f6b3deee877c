// plat::MonotonicMs and plat::MonotonicUs.
#include "platform/os/monotonic_clock.h"

#include <time.h>

namespace plat {

std::int64_t MonotonicMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Whole milliseconds, rounded down: 2 s and 345678901 ns give 2345.
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::int64_t MonotonicUs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Widened before multiplying, so the product is computed in 64 bits.
  return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

}  // namespace plat
