// The seed of a saver copy: QUILLFIN_SEED when it is a number, else the copy's own; and the
// sequence the seeded source then gives.
#include "app/saver_seed.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "platform/os/rand.h"

namespace {

TEST(SaverSeed, FixedByANumberElseTheCopysOwn) {
  constexpr unsigned int kOwn = 0xC0FFEEu;
  const struct {
    const char* value;  // QUILLFIN_SEED, null when unset
    unsigned int seed;
    bool warned;
  } cases[] = {
      {nullptr, kOwn, false},
      {"", kOwn, false},
      {"0", 0, false},
      {"1", 1, false},
      {"00042", 42, false},
      {"4294967295", 4294967295u, false},
      {"4294967296", kOwn, true},
      {"99999999999999999999999", kOwn, true},
      {"-1", kOwn, true},
      {"+5", kOwn, true},
      {" 5", kOwn, true},
      {"5 ", kOwn, true},
      {"0x10", kOwn, true},
      {"seven", kOwn, true},
  };
  for (const auto& c : cases) {
    const std::string shown = c.value ? std::string("\"") + c.value + "\"" : "unset";
    std::string warning;
    EXPECT_EQ(ChooseSaverSeed(c.value, kOwn, &warning), c.seed) << shown;
    EXPECT_EQ(!warning.empty(), c.warned) << shown << ": " << warning;
    if (c.warned) {
      EXPECT_NE(warning.find(std::string("QUILLFIN_SEED: \"") + c.value + "\""), std::string::npos)
          << warning;
    }
  }
}

// Seeds the source as a copy does, with QUILLFIN_SEED = `value` (null: unset), then ends the
// process: status 0 when it draws the first numbers that seed `seed` gives, else 1.
[[noreturn]] void SeedThenEndWhetherItDrawsAsSeed(const char* value, unsigned int seed) {
  if (value) {
    setenv("QUILLFIN_SEED", value, 1);
  } else {
    unsetenv("QUILLFIN_SEED");
  }
  SeedSaverRandom();
  int drawn[4];
  for (int& d : drawn) d = plat::Rand();
  plat::SeedRand(seed);
  for (int d : drawn) {
    if (plat::Rand() != d) std::exit(1);
  }
  std::exit(0);
}

// Each in a process of its own, as a copy starts. Seed 1 gives the sequence the program of its
// own always starts with; a copy without a usable QUILLFIN_SEED starts elsewhere.
TEST(SaverSeedDeathTest, SeedsTheSourceFromTheVariableOrAfresh) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(SeedThenEndWhetherItDrawsAsSeed("1", 1), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(SeedThenEndWhetherItDrawsAsSeed("7", 7), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(SeedThenEndWhetherItDrawsAsSeed(nullptr, 1), testing::ExitedWithCode(1), "");
  EXPECT_EXIT(SeedThenEndWhetherItDrawsAsSeed("seven", 1), testing::ExitedWithCode(1),
              "QUILLFIN_SEED: \"seven\" is not a number from 0 to 4294967295; ignored");
}

}  // namespace
