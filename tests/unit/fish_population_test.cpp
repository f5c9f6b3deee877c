// The slot-to-species mapping and the placement of the fifty slots.
#include <gtest/gtest.h>

#include <cstdlib>

#include "fish/fish.h"
#include "fish/population.h"
#include "platform/os/rand.h"

namespace {

// Each count is first limited to 0 to 50, and each start is the sum of the limited counts before
// it. For -3, 2, -50, 1 the counts become 0, 2, 0, 1, the starts 0, 0, 2, 2 and then 3, and the
// total 3. Limiting before adding keeps two huge counts from overflowing, but the total itself may
// exceed 50.
TEST(FishPopulation, SpeciesRangesFromCounts) {
  struct Case {
    const char* name;
    int32_t counts[kSpeciesCount];
    int total;
    int start[kSpeciesCount];
    int count[kSpeciesCount];
  } cases[] = {
      {"2 0 3", {2, 0, 3}, 5, {0, 2, 2, 5, 5, 5, 5, 5, 5, 5}, {2, 0, 3}},
      {"3 0 3", {3, 0, 3}, 6, {0, 3, 3, 6, 6, 6, 6, 6, 6, 6}, {3, 0, 3}},
      {"all zero", {}, 0, {}, {}},
      {"negative counts are none",
       {-3, 2, -50, 1},
       3,
       {0, 0, 2, 2, 3, 3, 3, 3, 3, 3},
       {0, 2, 0, 1}},
      {"above 50", {50, 4, 1}, 55, {0, 50, 54, 55, 55, 55, 55, 55, 55, 55}, {50, 4, 1}},
      {"huge counts cannot overflow",
       {2147483647, 2147483647},
       100,
       {0, 50, 100, 100, 100, 100, 100, 100, 100, 100},
       {50, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpeciesRanges r = ComputeSpeciesRanges(c.counts);
    EXPECT_EQ(r.total, c.total);
    for (int j = 0; j < kSpeciesCount; ++j) {
      EXPECT_EQ(r.start[j], c.start[j]) << "species " << j;
      EXPECT_EQ(r.count[j], c.count[j]) << "species " << j;
    }
  }
}

TEST(FishPopulation, PlacementDrawsInOrderAndSetsLimits) {
  plat::SeedRand(21);
  // The array is static, so its constructors run when control first reaches this line, and they
  // draw random numbers. Seeding again afterwards keeps those draws out of the reference sequence.
  static CFish fish[kMaxFish];  // constructed before the reference draws below
  plat::SeedRand(21);
  float x[kMaxFish], y[kMaxFish], z[kMaxFish], speed[kMaxFish];
  for (int i = 0; i < kMaxFish; ++i) {
    // These four draws and the three at the end of the loop are not checked, but they must be
    // consumed or every later value shifts.
    for (int k = 0; k < 4; ++k) plat::Rand();
    x[i] = static_cast<float>(plat::Rand() % 100 - 50);
    if (plat::Rand() % 3 != 0) {
      y[i] = static_cast<float>(plat::Rand() % 40) - 19, speed[i] = 0.1f;
    } else {
      // A low fish skips the height draw, so its slot uses ten draws instead of eleven.
      y[i] = -19, speed[i] = 0.05f;
    }
    z[i] = static_cast<float>(plat::Rand() % 20 - 80);
    for (int k = 0; k < 3; ++k) plat::Rand();
  }
  plat::SeedRand(21);
  PlaceFishSlots(fish, -25, 25);  // the box of a 1024 x 768 screen
  int low = 0;
  for (int i = 0; i < kMaxFish; ++i) {
    SCOPED_TRACE(testing::Message() << "slot " << i);
    EXPECT_FLOAT_EQ(fish[i].m_vPos[0], x[i]);
    EXPECT_FLOAT_EQ(fish[i].m_vPos[1], y[i]);
    EXPECT_FLOAT_EQ(fish[i].m_vPos[2], z[i]);
    EXPECT_FLOAT_EQ(fish[i].m_fSpeed, speed[i]);
    EXPECT_FLOAT_EQ(fish[i].m_fMinX, -50);
    EXPECT_FLOAT_EQ(fish[i].m_fMaxX, 50);
    EXPECT_FLOAT_EQ(fish[i].m_fMaxY, 15);   // yMax - 20 + 10
    EXPECT_FLOAT_EQ(fish[i].m_fMinY, -14);  // yMin + 6 + 5
    EXPECT_FLOAT_EQ(fish[i].m_fMinZ, -85);
    EXPECT_FLOAT_EQ(fish[i].m_fMaxZ, -55);
    // Heights are whole numbers, so exact comparison works. A height draw of 0 also gives -19 and
    // is counted here.
    low += y[i] == -19;
  }
  EXPECT_GT(low, 5);  // about a third start below their bottom limit
  EXPECT_LT(low, 30);
}

// A new tank height (a resized view): every slot gets the limits placement would give it; a
// fish stays where it is unless a top or bottom that came closer passed it by.
TEST(FishPopulation, FittingToANewTankMovesOnlyTheFishItLeavesOutside) {
  struct Case {
    const char* name;
    float yMin, yMax;  // the new box; the fish were placed in -25 .. 25 (limits -14 .. 15)
    // Lowering yMax to 10 puts the top limit at 0, so a fish at 12 is moved to 0. Raising yMin to
    // -10 puts the bottom limit at 1, so one at -9 is moved to 1.
    float y, expected;
  } cases[] = {
      {"same box", -25, 25, 3, 3},
      {"same box, below its bottom since placement", -25, 25, -19, -19},
      {"taller: inside stays", -40, 40, 14, 14},
      {"taller: below its old bottom stays for its first move", -40, 40, -19, -19},
      {"lower top passes it", -25, 10, 12, 0},
      {"lower top, fish below it", -25, 10, -3, -3},
      {"higher bottom passes it", -10, 25, -9, 1},
      {"higher bottom passes one still below its old bottom", -10, 25, -19, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The array is built once and shared by all cases. Placing the slots again restores the old
    // limits, so no case depends on the one before.
    static CFish fish[kMaxFish];
    PlaceFishSlots(fish, -25, 25);
    for (CFish& f : fish) f.m_vPos[1] = c.y;
    const CFish before = fish[7];
    FitFishSlots(fish, c.yMin, c.yMax);
    for (const CFish& f : fish) {
      EXPECT_FLOAT_EQ(f.m_vPos[1], c.expected);
      EXPECT_FLOAT_EQ(f.m_fMaxY, c.yMax - 10);
      EXPECT_FLOAT_EQ(f.m_fMinY, c.yMin + 11);
      EXPECT_FLOAT_EQ(f.m_fMinX, -50);
      EXPECT_FLOAT_EQ(f.m_fMaxX, 50);
      EXPECT_FLOAT_EQ(f.m_fMinZ, -85);
      EXPECT_FLOAT_EQ(f.m_fMaxZ, -55);
    }
    // One slot stands for the rest here: fitting the height must leave sideways position, depth,
    // speed and target heading alone.
    EXPECT_EQ(fish[7].m_vPos[0], before.m_vPos[0]);
    EXPECT_EQ(fish[7].m_vPos[2], before.m_vPos[2]);
    EXPECT_EQ(fish[7].m_fSpeed, before.m_fSpeed);
    EXPECT_EQ(fish[7].m_fTargetHeading, before.m_fTargetHeading);
  }
}

}  // namespace
