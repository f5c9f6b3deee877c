// The random source: fifteen-bit numbers, one fixed sequence, a run that starts where every
// run starts, and the seeds of processes that want a start of their own.
#include "platform/os/rand.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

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

// Copies a daemon starts in the same moment, one a monitor, each get a seed of their own, and
// so does the same process a moment later.
TEST(Rand, ProcessSeedsDifferBetweenCopiesStartedTogether) {
  constexpr int kCopies = 8;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < kCopies; ++i) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const unsigned int seed = plat::ProcessRandSeed();
      _exit(write(fds[1], &seed, sizeof seed) == sizeof seed ? 0 : 1);
    }
    children.push_back(pid);
  }
  close(fds[1]);
  std::set<unsigned int> seeds;
  unsigned int seed = 0;
  while (read(fds[0], &seed, sizeof seed) == sizeof seed) seeds.insert(seed);
  close(fds[0]);
  for (pid_t pid : children) {
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(seeds.size(), static_cast<std::size_t>(kCopies));
  const unsigned int now = plat::ProcessRandSeed();
  EXPECT_NE(plat::ProcessRandSeed(), now) << "the clocks move on";
}

}  // namespace
