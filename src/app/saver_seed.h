// The random source of a saver copy: seeded per copy, so that the monitors of one night and the
// nights themselves each show an aquarium of their own, unless QUILLFIN_SEED fixes the seed.
#pragma once
#include <string>

// The seed a saver copy starts from: the decimal number 0 .. 4294967295 in `fixedSeed` (the
// value of QUILLFIN_SEED, null when unset), else `ownSeed`. A value that is set but is not such
// a number is left aside and named in *warning; an empty one counts as unset.
unsigned int ChooseSaverSeed(const char* fixedSeed, unsigned int ownSeed, std::string* warning);

// Seeds the random source for a saver role, once, before anything draws from it: from
// QUILLFIN_SEED or from plat::ProcessRandSeed, saying on standard error when QUILLFIN_SEED was
// left aside. Every role that draws as a screensaver calls it; the program of its own never
// does, and keeps the one sequence every run starts with.
void SeedSaverRandom();
