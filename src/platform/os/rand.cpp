// plat::Rand and plat::SeedRand: a linear congruential generator with its own fixed constants,
// because the C library's rand differs between systems (glibc's gives 31 bits, not 15); and
// plat::ProcessRandSeed, from the clocks and the process id.
#include "platform/os/rand.h"

#include <time.h>
#include <unistd.h>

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

unsigned int ProcessRandSeed() {
  timespec real{}, monotonic{};
  clock_gettime(CLOCK_REALTIME, &real);
  clock_gettime(CLOCK_MONOTONIC, &monotonic);
  const auto ns = [](const timespec& t) {
    return static_cast<std::uint64_t>(t.tv_sec) * 1000000000u +
           static_cast<std::uint64_t>(t.tv_nsec);
  };
  // splitmix64's finaliser after each input: a nanosecond or a pid apart changes about half
  // the bits of the seed.
  const auto mix = [](std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  };
  std::uint64_t h = mix(ns(real));
  h = mix(h ^ ns(monotonic));
  h = mix(h ^ static_cast<std::uint64_t>(getpid()));
  return static_cast<unsigned int>(h ^ (h >> 32));
}

}  // namespace plat
