// The aquarium's one source of random numbers: the classic 15-bit rand sequence, the same on
// every machine and, unless it is seeded, in every run.
#pragma once

namespace plat {

// The largest value Rand returns.
constexpr int kRandMax = 32767;

// The next number of the sequence, 0 .. kRandMax. Nothing in the program seeds it, so a run
// starts where every run starts (as if seeded with 1): the same settings give the same fish
// sizes, headings and bubbles each time.
int Rand();

// Restarts the sequence from `seed`; Rand then gives what it gives after the same seed
// anywhere. The program of its own never calls it, so that its runs all start alike; a saver
// copy does, so that copies side by side and on other nights do not (tests replay a stretch of
// draws with it too).
void SeedRand(unsigned int seed);

// A seed of this process's own: the real and the monotonic clock to the nanosecond and the
// process id, mixed, so that copies started in the same moment, and runs on other days, start
// at other places of the sequence.
unsigned int ProcessRandSeed();

}  // namespace plat
