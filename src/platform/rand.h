// The aquarium's one source of random numbers: the classic 15-bit rand sequence, the same on
// every machine and in every run.
#pragma once

namespace plat {

// The largest value Rand returns.
constexpr int kRandMax = 32767;

// The next number of the sequence, 0 .. kRandMax. Nothing in the program seeds it, so a run
// starts where every run starts (as if seeded with 1): the same settings give the same fish
// sizes, headings and bubbles each time.
int Rand();

// Restarts the sequence from `seed`; Rand then gives what it gives after the same seed
// anywhere. The program never calls it: tests replay a stretch of draws with it.
void SeedRand(unsigned int seed);

}  // namespace plat
