// Swimming rules of one fish: walls, speed, heading and pitch targets, wandering, and the
// separation of two fish.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "fish/fish.h"
#include "fish/population.h"
#include "platform/os/rand.h"

namespace {

// A fish inside the usual limits (x -50..50, y -14..15, z -85..-55), swimming straight.
CFish SwimmingFish(float heading, float x = 0, float y = 0, float z = -70) {
  CFish f;
  f.SetLimits(-50, 50, 5, -19, -85, -55);
  f.m_fHeading = f.m_fTargetHeading = f.m_fTurnStart = heading;
  f.m_fTargetPitch = f.m_fPitch = 0;
  f.m_fSpeed = 0.1f;
  f.m_vPos[0] = x, f.m_vPos[1] = y, f.m_vPos[2] = z;
  return f;
}

TEST(FishLimits, SetLimitsWidensTheVerticalRange) {
  CFish f;
  f.SetLimits(-50, 50, 5, -19, -85, -55);
  EXPECT_FLOAT_EQ(f.m_fMaxY, 15);
  EXPECT_FLOAT_EQ(f.m_fMinY, -14);
  EXPECT_FLOAT_EQ(f.m_fMinX, -50);
  EXPECT_FLOAT_EQ(f.m_fMaxZ, -55);
  EXPECT_FLOAT_EQ(f.m_fWidth, 0.36675f);
}

struct WallCase {
  const char* name;
  float heading, x, y, z, pitch;
  int wallState;
  float x1, y1, z1;       // position after the move
  float target1, pitch1;  // targets after the move
  float speed1;
};

TEST(FishMove, WallsAndLimits) {
  const WallCase cases[] = {
      // Past the -x wall while aiming -x: reversed, put back 2 inside.
      {"min x", 0, -49.95f, 0, -70, 0, 1, -48, 0, -70, 180, 0, 0.1f},
      // Past the +x wall while aiming +x.
      {"max x", 180, 49.95f, 0, -70, 0, 2, 48, 0, -70, 360, 0, 0.1f},
      // Beyond -x but already aiming back inside: left alone, swims back.
      {"min x aiming in", 180, -51, 0, -70, 0, 0, -50.9f, 0, -70, 180, 0, 0.1f},
      // Top: target pitch negated, speed down to the minimum.
      {"top", 0, 0, 14.99f, -70, 20, 5, -0.1f, 15, -70, 0, -20, 0.05f},
      // Top with no pitch: stays on the limit and slides along it.
      {"top level", 0, 0, 15, -70, 0, 5, -0.1f, 15, -70, 0, 0, 0.05f},
      // Bottom.
      {"bottom", 0, 0, -13.99f, -70, -30, 6, -0.1f, -14, -70, 0, 30, 0.05f},
  };
  for (const WallCase& c : cases) {
    SCOPED_TRACE(c.name);
    CFish f = SwimmingFish(c.heading, c.x, c.y, c.z);
    f.m_fTargetPitch = f.m_fPitch = c.pitch;
    f.Move();
    EXPECT_EQ(f.m_nWallState, c.wallState);
    EXPECT_NEAR(f.m_vPos[0], c.x1, 1e-4);
    EXPECT_NEAR(f.m_vPos[1], c.y1, 1e-4);
    EXPECT_NEAR(f.m_vPos[2], c.z1, 1e-4);
    EXPECT_FLOAT_EQ(f.m_fTargetHeading, c.target1);
    EXPECT_FLOAT_EQ(f.m_fTargetPitch, c.pitch1);
    EXPECT_FLOAT_EQ(f.m_fSpeed, c.speed1);
  }
}

TEST(FishMove, ReversedAtASideWallSnapsRoundAndSwimsAway) {
  CFish f = SwimmingFish(0, -49.95f);
  f.m_bTurnDone = f.m_bBendSettled = true;
  f.Move();
  ASSERT_EQ(f.m_nWallState, 1);
  ASSERT_FLOAT_EQ(f.m_fTargetHeading, 180);

  FishPose pose;
  f.Animate(pose);
  EXPECT_FLOAT_EQ(f.m_fHeading, 180);
  for (int i = 0; i < kStationCount; ++i) {
    EXPECT_FLOAT_EQ(pose.B[i], 180) << "station " << i;
    EXPECT_EQ(f.m_nStationAngle[i], 180) << "station " << i;
  }
  f.Move();
  EXPECT_EQ(f.m_nWallState, 0);
  EXPECT_NEAR(f.m_vPos[0], -47.9f, 1e-4);
}

TEST(FishMove, StandsStillAtASideWallWhileTurningFarRound) {
  struct Case {
    int wallState;
    float heading, target;
    bool moves;
  } cases[] = {
      {1, 0, 30, false},
      {2, 180, 150, false},
      {1, 20, 30, true},  // within 15 degrees
      {0, 0, 30, true},   // not at a wall
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "wall " << c.wallState << " target " << c.target);
    CFish f = SwimmingFish(c.heading);
    f.m_fTargetHeading = c.target;
    f.m_nWallState = c.wallState;
    f.Move();
    const bool moved = f.m_vPos[0] != 0 || f.m_vPos[2] != -70;
    EXPECT_EQ(moved, c.moves);
    if (!c.moves) {
      EXPECT_EQ(f.m_nWallState, c.wallState);  // KeepInside did not run
    }
  }
}

TEST(FishMove, ZWallsClampAndTurnAwayByUpTo14Degrees) {
  struct Case {
    float heading, target, z;
    int wallState;
    float zAfter, targetLo, targetHi;
  } cases[] = {
      {90, 90, -55.05f, 4, -55, 76, 90},      // front wall, nose +z and -x: turns down
      {270, 270, -84.95f, 3, -85, 270, 284},  // back wall, nose -z and -x: turns up
      {80, 90, -55.05f, 4, -55, 90, 90},      // turn still under way: clamped, no new turn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "heading " << c.heading);
    for (int seed = 1; seed <= 40; ++seed) {
      plat::SeedRand(seed);
      CFish f = SwimmingFish(c.heading, 0, 0, c.z);
      f.m_fTargetHeading = c.target;
      f.Move();
      ASSERT_EQ(f.m_nWallState, c.wallState);
      EXPECT_FLOAT_EQ(f.m_vPos[2], c.zAfter);
      EXPECT_GE(f.m_fTargetHeading, c.targetLo);
      EXPECT_LE(f.m_fTargetHeading, c.targetHi);
      EXPECT_EQ(f.m_fTargetHeading, std::floor(f.m_fTargetHeading));
      EXPECT_FLOAT_EQ(f.m_fSpeed, 0.1f);  // eased toward 0.1 near the wall
    }
  }
}

TEST(FishSpeed, EaseSpeed) {
  struct Case {
    float speed, step, target, expected;
  } cases[] = {
      {0.1f, 0.1f, 0.15f, 0.1f},    // the step would overshoot: taken back
      {0.05f, 0.1f, 0.15f, 0.15f},  // lands on the target
      {0.12f, 0.1f, 0.05f, 0.05f},  // down to the minimum
      {0.15f, 0.1f, 0.05f, 0.05f},
      {0.06f, 0.1f, 0.05f, 0.05f},  // below the minimum after the step: clamped
      {0.1f, 0.05f, 0.4f, 0.15f},   // above the maximum: clamped
      {0.09f, 0.01f, 0.1f, 0.1f},
      {0.1f, 0.01f, 0.1f, 0.1f},  // at the target: unchanged
  };
  for (const Case& c : cases) {
    CFish f;
    f.m_fSpeed = c.speed;
    f.EaseSpeed(c.step, c.target);
    EXPECT_NEAR(f.m_fSpeed, c.expected, 1e-6)
        << c.speed << " step " << c.step << " toward " << c.target;
  }
}

TEST(FishTurn, TurnByWhileATurnIsUnderWayChangesNothing) {
  for (int kind : {0, 1, 2, 5, 6}) {
    for (float target : {30.0f, 400.0f}) {  // 400: not even clamped
      CFish f = SwimmingFish(10);
      f.m_fTargetHeading = target;
      plat::SeedRand(3);
      f.TurnBy(kind % 2 == 0, kind);
      EXPECT_FLOAT_EQ(f.m_fTargetHeading, target) << "kind " << kind;
      const int next = plat::Rand();
      plat::SeedRand(3);
      EXPECT_EQ(next, plat::Rand()) << "kind " << kind << " drew a random number";
    }
  }
}

TEST(FishTurn, TurnByKinds) {
  struct Case {
    float heading;  // also the target: the previous turn has finished
    bool side;
    int kind;
    float lo, hi;
  } cases[] = {
      {100, false, 1, 280, 280},                             // reverse
      {200, false, 1, 20, 20},   {0, true, 6, -180, -180},   // nose -x, side true: subtract
      {0, false, 6, 180, 180},   {350, false, 6, 360, 360},  // 530 clamped
      {180, true, 6, 360, 360},                              // nose +x, side true: add
      {0, true, 5, -19, -10},    {0, false, 2, 0, 14},
      {100, true, 0, 100, 269},  // t <= 180: adds 0..169
      {200, true, 0, 31, 200},   // t > 180: subtracts
      {50, true, 3, 50, 50},     // no such kind
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "heading " << c.heading << " kind " << c.kind);
    for (int seed = 1; seed <= 30; ++seed) {
      plat::SeedRand(seed);
      CFish f = SwimmingFish(c.heading);
      f.UpdateDirectionFlags();
      f.TurnBy(c.side, c.kind);
      EXPECT_GE(f.m_fTargetHeading, c.lo);
      EXPECT_LE(f.m_fTargetHeading, c.hi);
      EXPECT_EQ(f.m_fTargetHeading, std::floor(f.m_fTargetHeading));
    }
  }
}

TEST(FishPitch, PitchByKinds) {
  struct Case {
    float pitch;
    bool side;
    int kind;
    float lo, hi;
  } cases[] = {
      {40, false, 0, 11, 25},   {0, false, 0, 15, 29}, {-10, true, 0, 5, 19},
      {20, false, 3, -20, -20}, {45, true, 5, 45, 45}, {-45, false, 5, -45, -45},
      {10, true, 5, 11, 11},    {10, false, 5, 9, 9},  {10, true, 7, 10, 10},
  };
  for (const Case& c : cases) {
    for (int seed = 1; seed <= 30; ++seed) {
      plat::SeedRand(seed);
      CFish f;
      f.m_fTargetPitch = c.pitch;
      f.PitchBy(c.side, c.kind);
      EXPECT_GE(f.m_fTargetPitch, c.lo) << c.pitch << " kind " << c.kind;
      EXPECT_LE(f.m_fTargetPitch, c.hi) << c.pitch << " kind " << c.kind;
    }
  }
}

TEST(FishWander, DecisionFallsDueWhenTheCounterPasses400) {
  CFish f = SwimmingFish(0, 0, 0, -70);
  f.m_nWanderTicks = 399;
  f.m_bMouthClosed = true;
  f.Wander();
  f.Wander();
  EXPECT_EQ(f.m_nWanderTicks, 401);
  EXPECT_TRUE(f.m_bMouthClosed);
  f.Wander();  // the counter was 401
  EXPECT_LT(f.m_nWanderTicks, 200);
  EXPECT_FALSE(f.m_bMouthClosed);
  EXPECT_FLOAT_EQ(f.m_oscBody.fPhaseStep, 1.1780972f);
  EXPECT_FLOAT_EQ(f.m_oscDorsal.fWaveNumber, 0.6283185f);
  EXPECT_FLOAT_EQ(f.m_oscDorsal.fPhaseStep, 0.5890486f);
  EXPECT_FLOAT_EQ(f.m_oscBody.fWaveNumber, 0.2617994f);

  CFish crowded = SwimmingFish(0);
  crowded.m_nWanderTicks = 500;
  crowded.m_bCrowded = true;
  crowded.Wander();
  EXPECT_EQ(crowded.m_nWanderTicks, 500);
}

TEST(FishWander, ZonesDecideWhetherTheHeadingChanges) {
  struct Case {
    float z;
    bool mayTurn;
  } cases[] = {{-57, false}, {-70, true}, {-80, true}, {-75, false}};
  for (const Case& c : cases) {
    bool turned = false;
    for (int seed = 1; seed <= 20; ++seed) {
      plat::SeedRand(seed);
      CFish f = SwimmingFish(100, 0, 0, c.z);
      f.m_nWanderTicks = 401;
      f.Wander();
      turned |= f.m_fTargetHeading != 100;
      EXPECT_GE(f.m_fTargetPitch, 15) << "z " << c.z;  // the pitch always changes
      EXPECT_LE(f.m_fTargetPitch, 29) << "z " << c.z;
    }
    EXPECT_EQ(turned, c.mayTurn) << "z " << c.z;
  }
}

TEST(FishBox, UpdateBoxFromTargets) {
  CFish f = SwimmingFish(0, 10, 2, -70);
  f.m_nSize = 4;
  f.UpdateDirectionFlags();
  f.UpdateBox();
  // Heading 0, level: nose 2 toward -x, body 4 long, H = 1.33, W = 1.47.
  EXPECT_FLOAT_EQ(f.m_vNose[0], 8);
  EXPECT_FLOAT_EQ(f.m_vTail[0], 12);
  EXPECT_FLOAT_EQ(f.m_boxBody.minX, 8);
  EXPECT_FLOAT_EQ(f.m_boxBody.maxX, 12);
  EXPECT_NEAR(f.m_boxBody.maxY, 2 + 4 * 0.331898f / 2, 1e-5);
  EXPECT_NEAR(f.m_boxBody.maxZ, -70 + 4 * 0.36675f / 2, 1e-5);
  EXPECT_FLOAT_EQ(f.m_boxSpacing.minX, 6);
  EXPECT_FLOAT_EQ(f.m_boxSpacing.maxX, 14);
  EXPECT_NEAR(f.m_boxSpacing.minY, 2 - 4 * 0.331898f * 0.75f, 1e-5);
  EXPECT_NEAR(f.m_boxSpacing.minZ, -70 - 4 * 0.36675f * 0.75f, 1e-5);
}

TEST(FishAxisAngle, ParallelCrossingAndSteepLines) {
  struct Case {
    float a, b, c, d, e, f, g, h, degrees;
  } cases[] = {
      {1, 0, 3, 2, 1, 0, 3, 2, 0},        // both slope 1
      {1, 0, 3, 2, 0, 0, 5, 5, 0},        // both level
      {1, 0, 1, 0, 0, 0, 1, 0, 45},       // level and slope 1
      {1, 0, 1, 0, 1, 0, -1, 0, 90},      // slopes 1 and -1: l m + 1 = 0
      {1, 0, 2, 2, 0, 0, 1, 0, 89.994f},  // level and vertical (steep stand-in)
      {2, 2, 4, 4, 1, 0, 3, 1, 0},        // both vertical
  };
  for (const Case& c : cases)
    EXPECT_NEAR(AxisAngle(c.a, c.b, c.c, c.d, c.e, c.f, c.g, c.h), c.degrees, 0.01)
        << c.a << " " << c.b << " " << c.c << " " << c.d;
}

class FishApart : public ::testing::Test {
 protected:
  CFish fish[kMaxFish];
  void Place(int i, float heading, float x, float y, float z, int size) {
    fish[i] = SwimmingFish(heading, x, y, z);
    fish[i].m_nSize = size;
    fish[i].UpdateDirectionFlags();
    fish[i].UpdateBox();
  }
};

TEST_F(FishApart, BoxesBeforeTheFirstUpdateOverlapNothing) {
  fish[0] = SwimmingFish(0);
  fish[0].m_nSize = 4;
  fish[0].UpdateDirectionFlags();
  fish[0].UpdateBox();
  KeepFishApart(fish, 2, 0);  // fish 1 has never been drawn
  EXPECT_FALSE(fish[0].m_bCrowded);
  EXPECT_FALSE(fish[1].m_bCrowded);
  KeepFishApart(fish, 3, 2);  // nor has fish 2
  EXPECT_FALSE(fish[2].m_bCrowded);
}

TEST_F(FishApart, EqualFishHeadOnTheOtherOneReverses) {
  Place(0, 0, 0, 0, -70, 4);     // aims -x
  Place(1, 180, -3, 0, -70, 4);  // aims +x, right in front
  KeepFishApart(fish, 2, 0);
  EXPECT_TRUE(fish[0].m_bCrowded);
  EXPECT_TRUE(fish[1].m_bCrowded);
  EXPECT_FLOAT_EQ(fish[0].m_fTargetHeading, 0);
  EXPECT_FLOAT_EQ(fish[1].m_fTargetHeading, 360);
  // Equal heights: the running fish dives, the other climbs.
  EXPECT_FLOAT_EQ(fish[0].m_fTargetPitch, -1);
  EXPECT_FLOAT_EQ(fish[1].m_fTargetPitch, 1);
}

TEST_F(FishApart, SmallerFishHeadOnReverses) {
  Place(0, 0, 0, 0.5f, -70, 3);
  Place(1, 180, -3, 0, -70, 6);
  KeepFishApart(fish, 2, 0);
  EXPECT_FLOAT_EQ(fish[0].m_fTargetHeading, -180);
  EXPECT_FLOAT_EQ(fish[1].m_fTargetHeading, 180);
  EXPECT_FLOAT_EQ(fish[0].m_fTargetPitch, 1);  // the higher one climbs
  EXPECT_FLOAT_EQ(fish[1].m_fTargetPitch, -1);
}

TEST_F(FishApart, FollowerFallsBackAndLeaderSpeedsUp) {
  Place(0, 0, 2, 0, -70, 4);  // behind: aims -x from the larger x
  Place(1, 0, 0, 0, -70, 4);
  fish[0].m_fSpeed = 0.1f;
  fish[1].m_fSpeed = 0.1f;
  KeepFishApart(fish, 2, 0);
  EXPECT_FLOAT_EQ(fish[1].m_fSpeed, 0.15f);
  EXPECT_FLOAT_EQ(fish[0].m_fSpeed, 0.05f);
}

TEST_F(FishApart, CrossingFishTurnApart) {
  Place(0, 0, 0, 0, -70, 4);   // along x
  Place(1, 90, 0, 0, -71, 4);  // along z, further back
  fish[0].m_fTargetPitch = fish[1].m_fTargetPitch = 0;
  plat::SeedRand(5);
  KeepFishApart(fish, 2, 0);
  // c is in front (larger z): c turns (true, 5), nose -x, so it subtracts 10..19.
  EXPECT_GE(fish[0].m_fTargetHeading, -19);
  EXPECT_LE(fish[0].m_fTargetHeading, -10);
  // k heads +z and -x (90 degrees): (false, 5) adds.
  EXPECT_GE(fish[1].m_fTargetHeading, 100);
  EXPECT_LE(fish[1].m_fTargetHeading, 109);
}

TEST_F(FishApart, OnlyFishInPlayAreTested) {
  Place(0, 0, 0, 0, -70, 4);
  Place(1, 180, -3, 0, -70, 4);
  for (int total : {1, 0, -4}) {
    fish[1].m_bCrowded = false;
    KeepFishApart(fish, total, 0);
    EXPECT_FALSE(fish[0].m_bCrowded) << "total " << total;
    EXPECT_FALSE(fish[1].m_bCrowded) << "total " << total;
  }
}

}  // namespace
