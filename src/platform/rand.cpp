// plat::Rand and plat::SeedRand: a linear congruential generator with its own fixed constants,
// because the C library's rand differs between systems (glibc's gives 31 bits, not 15).
#include "platform/rand.h"

#include <cstdint>

namespace plat {

namespace {
std::uint32_t g_state = 1;
}  // namespace

int Rand() {
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

void SeedRand(unsigned int seed) { g_state = seed; }

}  // namespace plat
