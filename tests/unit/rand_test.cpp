// The random source: fifteen-bit numbers, one fixed sequence, and a run that starts where
// every run starts.
#include "platform/rand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

TEST(Rand, GivesFifteenBitNumbersOverTheWholeRange) {
  plat::SeedRand(1);
  int lowest = plat::kRandMax, highest = 0;
  for (int i = 0; i < 200000; ++i) {
    const int r = plat::Rand();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, plat::kRandMax);
    lowest = std::min(lowest, r);
    highest = std::max(highest, r);
  }
  EXPECT_EQ(plat::kRandMax, 32767);
  EXPECT_LT(lowest, 10);
  EXPECT_GT(highest, 32757);
}

TEST(Rand, OneSequenceOnEveryMachine) {
  // The sequence from seed 1, whatever the C library of the machine.
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
  plat::SeedRand(1);
  for (int e : expected) EXPECT_EQ(plat::Rand(), e);
  plat::SeedRand(1);
  EXPECT_EQ(plat::Rand(), expected[0]) << "seeding again replays the sequence";
}

TEST(RandDeathTest, AFreshRunStartsAtTheSequencesFirstNumber) {
  // A process of its own, started afresh: nothing may seed the source before the first draw.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(plat::Rand() == 41 && plat::Rand() == 18467 ? 0 : 1),
              testing::ExitedWithCode(0), "");
}

}  // namespace
