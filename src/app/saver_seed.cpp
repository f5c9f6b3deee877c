// ChooseSaverSeed and SeedSaverRandom: QUILLFIN_SEED, or a seed of the copy's own.
#include "app/saver_seed.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/os/log.h"
#include "platform/os/rand.h"

unsigned int ChooseSaverSeed(const char* fixedSeed, unsigned int ownSeed, std::string* warning) {
  if (!fixedSeed || !*fixedSeed) return ownSeed;
  std::uint64_t value = 0;
  bool number = true;
  // The loop stops at the first bad character; the value computed from it is never used, because
  // number is already false.
  for (const char* c = fixedSeed; *c && number; ++c) {
    number = *c >= '0' && *c <= '9';
    value = value * 10 + static_cast<unsigned>(*c - '0');
    // Checked after each digit, so value is at most 4294967295 before the next multiplication and
    // cannot wrap in 64 bits; 4294967296 fails at its tenth digit.
    number = number && value <= 0xFFFFFFFFu;
  }
  if (!number) {
    *warning = std::string("QUILLFIN_SEED: \"") + fixedSeed +
               "\" is not a number from 0 to 4294967295; ignored";
    return ownSeed;
  }
  return static_cast<unsigned int>(value);
}

void SeedSaverRandom() {
  std::string warning;
  // ProcessRandSeed is called even when QUILLFIN_SEED then decides.
  const unsigned int seed =
      ChooseSaverSeed(std::getenv("QUILLFIN_SEED"), plat::ProcessRandSeed(), &warning);
  if (!warning.empty()) plat::Log("%s", warning.c_str());
  plat::SeedRand(seed);
}
