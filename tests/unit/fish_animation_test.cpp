// Animation of one fish without drawing: wave generators, jaws, turning and bend, and the
// order of the constructor's random draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "fish/fish.h"
#include "platform/os/rand.h"

namespace {

// A fish at rest: heading settled, mouth closed, counters that stay quiet.
CFish RestingFish(float heading = 0, int size = 4) {
  // The constructor draws from the shared random generator, so even a resting fish uses up draws.
  // A test that depends on a seed has to seed before calling this function.
  CFish f;
  f.m_nSize = size;
  // The constructor leaves a random target heading. With heading, target and turn start all equal,
  // no turn begins until a test sets a new target.
  f.m_fHeading = f.m_fTargetHeading = f.m_fTurnStart = heading;
  f.m_bTurnDone = f.m_bBendSettled = true;
  // The station angles are whole degrees, so a fractional heading would be truncated here and the
  // stations would no longer match it.
  for (int& a : f.m_nStationAngle) a = static_cast<int>(heading);
  f.m_nMouthTicks = 0;
  f.m_bMouthClosed = true;
  return f;
}

TEST(FishConstruction, RandomDrawsInOrder) {
  plat::SeedRand(11);
  // Declarators in one declaration are evaluated left to right, so these draws happen in the order
  // written. Reordering them breaks the match with the constructor. Size comes out as 2 to 8,
  // pitch as 0 to 44 and heading as 0 to 179.
  const int size = plat::Rand() % 7 + 2, pitch = plat::Rand() % 45, heading = plat::Rand() % 180,
            mouth = plat::Rand() % 15, wander = plat::Rand() % 200;
  // Seeding again with the same value makes the constructor draw the very numbers just recorded.
  plat::SeedRand(11);
  CFish f;
  EXPECT_EQ(f.m_nSize, size);
  EXPECT_FLOAT_EQ(f.m_fTargetPitch, static_cast<float>(pitch));
  EXPECT_FLOAT_EQ(f.m_fTargetHeading, static_cast<float>(heading));
  EXPECT_EQ(f.m_nMouthTicks, mouth);
  EXPECT_EQ(f.m_nWanderTicks, wander);
  EXPECT_TRUE(f.m_bMouthClosed);
  EXPECT_FLOAT_EQ(f.m_fSpeed, 0.1f);
  EXPECT_FLOAT_EQ(f.m_fHeading, 0);
  EXPECT_FLOAT_EQ(f.m_oscTail.fAmplitude, 0.02f);
  EXPECT_FLOAT_EQ(f.m_oscBody.fWaveNumber, 0.2617994f);
  EXPECT_FLOAT_EQ(f.m_oscAnal.fPhaseStep, 0.7853981f);
  EXPECT_FALSE(f.m_bCrowded);
}

// The remainder is dropped rather than carried over: 6.0 + 0.785 gives 6.785, and the phase
// becomes 0, not 0.502. The exact comparisons with zero depend on that.
TEST(FishWaves, PhaseThatPassesOneTurnRestartsAtExactlyZero) {
  CFish f = RestingFish();
  f.m_oscBody.fPhase = 6.0f;  // + pi/4 passes 6.283185
  f.m_oscBody.nTicks = 4;     // due this frame
  f.m_oscTail.fPhase = 6.2f;
  f.m_oscTail.nTicks = 6;
  f.m_oscPectoral.fPhase = 5.5f;  // + pi/6 stays below
  f.m_oscPectoral.nTicks = 6;
  FishPose pose;
  f.Animate(pose);
  EXPECT_EQ(f.m_oscBody.fPhase, 0.0f);
  EXPECT_EQ(f.m_oscTail.fPhase, 0.0f);
  EXPECT_FLOAT_EQ(f.m_oscPectoral.fPhase, 5.5f + 0.5235988f);
  EXPECT_EQ(f.m_oscBody.nTicks, 0);
}

// The counters start at zero, so the body wave advances on frames 5 and 10, and the pectoral and
// pelvic waves on frames 7 and 14. The dorsal advances on frames 4, 7, 11 and 14, which is twice
// in each seven-frame period with uneven gaps of four and three.
TEST(FishWaves, PhaseStepsEveryPeriodAndTheDorsalTwiceAsOften) {
  // Frames after which each wave's phase has advanced, over the first 14 frames.
  struct Case {
    const char* name;
    Oscillator CFish::*osc;
    int advances[14];
  } cases[] = {
      {"body", &CFish::m_oscBody, {0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2}},
      {"pectoral", &CFish::m_oscPectoral, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 2}},
      {"pelvic", &CFish::m_oscPelvic, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 2}},
      {"dorsal", &CFish::m_oscDorsal, {0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4}},
  };
  for (const Case& c : cases) {
    CFish f = RestingFish();
    const float step = (f.*c.osc).fPhaseStep;
    EXPECT_GT(step, 0) << c.name;
    for (int frame = 0; frame < 14; ++frame) {
      FishPose pose;
      f.Animate(pose);
      EXPECT_NEAR((f.*c.osc).fPhase, step * c.advances[frame], 1e-5)
          << c.name << " after frame " << frame + 1;
    }
  }
}

TEST(FishWaves, OnlyTheLastFourStationsSwayTheTailEndMost) {
  // Sizes 2 and 8 are the ends of the range the constructor can draw.
  for (int size : {2, 8}) {
    CFish f = RestingFish(0, size);
    float peak[kStationCount] = {};
    for (int frame = 0; frame < 300; ++frame) {
      FishPose pose;
      f.Animate(pose);
      for (int i = 0; i < kStationCount; ++i) peak[i] = std::fmax(peak[i], std::fabs(pose.A[i]));
    }
    for (int i = 0; i <= 7; ++i) EXPECT_EQ(peak[i], 0.0f) << "station " << i;
    EXPECT_GT(peak[8], 0.0f);
    EXPECT_GT(peak[9], peak[8]);
    EXPECT_GT(peak[10], peak[9]);
    // The bound grows with the fish: 0.03 at size 2 and 0.12 at size 8. The small extra term only
    // absorbs float rounding.
    EXPECT_LE(peak[10], 3 * 0.01f * size * 0.5f + 1e-6f);
  }
}

TEST(FishJaws, OpenMouthMovesTheTipsAndNeverTheJoints) {
  struct Case {
    int size;
    bool closed;
    // Tip offsets scale with size: 0.018 per unit for the lower jaw and 0.021 for the upper, so
    // size 8 gives 0.144 and 0.168.
    float lowerTip, upperTip;
  } cases[] = {{2, false, 0.036f, 0.042f}, {8, false, 0.144f, 0.168f}, {8, true, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << " closed " << c.closed);
    CFish f = RestingFish(0, c.size);
    f.m_bMouthClosed = c.closed;
    FishPose pose;
    f.Animate(pose);
    EXPECT_NEAR(pose.J[0], c.lowerTip, 1e-6);
    EXPECT_NEAR(pose.K[0], c.upperTip, 1e-6);
    EXPECT_EQ(pose.J[5], 0.0f);  // joints
    EXPECT_EQ(pose.K[6], 0.0f);
    // From tip to joint the offset may shrink or stay level but never grow, which keeps the jaw
    // hinged at its last point.
    for (int i = 1; i < 5; ++i) EXPECT_LE(pose.J[i], pose.J[i - 1]);
    for (int i = 1; i < 6; ++i) EXPECT_LE(pose.K[i], pose.K[i - 1]);
  }
}

TEST(FishJaws, MouthTogglesEvery17To26Frames) {
  for (int seed = 1; seed <= 20; ++seed) {
    plat::SeedRand(seed);
    CFish f = RestingFish();
    int lastFlip = 0, flips = 0;
    bool closed = f.m_bMouthClosed;
    for (int frame = 1; frame <= 300; ++frame) {
      FishPose pose;
      f.Animate(pose);
      // The lower jaw still shows the state before this frame's toggle, the upper the new.
      EXPECT_EQ(pose.J[0] == 0, closed);
      if (f.m_bMouthClosed != closed) {
        // The first flip is not measured, because its timing comes from the counter RestingFish
        // set and not from a previous flip.
        if (flips > 0) {
          EXPECT_GE(frame - lastFlip, 17);
          EXPECT_LE(frame - lastFlip, 26);
        }
        // This update has to sit between the two jaw checks: the lower jaw is compared with the
        // old state above, the upper jaw with the new one below.
        lastFlip = frame, ++flips, closed = f.m_bMouthClosed;
      }
      EXPECT_EQ(pose.K[0] == 0, closed);
    }
    // Gaps of at most 26 frames leave room for 11 flips in 300 frames (11 * 26 = 286). Without
    // this check a mouth that never moved would pass, since the gap checks would not run.
    EXPECT_GT(flips, 10);
  }
}

TEST(FishTurning, ThirtyDegreeTurnHeadLeadsThenTheBodySettles) {
  CFish f = RestingFish(0);
  f.m_fTargetHeading = 30;
  FishPose pose;
  f.Animate(pose);
  // A new turn: the head is at the current heading, the stations trail behind it.
  EXPECT_FALSE(f.m_bTurnDone);
  EXPECT_FLOAT_EQ(pose.B[0], 0);
  EXPECT_FLOAT_EQ(pose.B[10], -10);

  int frame = 1;
  float lastHead = pose.B[0];
  while (!f.m_bTurnDone) {
    // Each station may trail the one ahead by one degree at most, which is how the first pose
    // reaches -10 at station 10.
    for (int i = 0; i + 1 < kStationCount; ++i) {
      const float lag = pose.B[i] - pose.B[i + 1];
      EXPECT_GE(lag, 0) << "frame " << frame << " station " << i;
      EXPECT_LE(lag, 1.0f + 1e-5f) << "frame " << frame << " station " << i;
    }
    EXPECT_GE(pose.B[0], lastHead);
    EXPECT_LE(pose.B[0], 30);
    lastHead = pose.B[0];
    f.Animate(pose);
    // The assertion also bounds the loop, so a turn that never finishes fails instead of hanging.
    ASSERT_LT(++frame, 100);
  }
  // The head is on the target; the stations step onto it about a degree per frame.
  EXPECT_FLOAT_EQ(f.m_fHeading, 30);
  // Settling is measured on the stored whole-degree angles, so a snapshot from the previous frame
  // is enough to see each station's step.
  int before[kStationCount];
  std::memcpy(before, f.m_nStationAngle, sizeof before);
  while (!f.m_bBendSettled) {
    f.Animate(pose);
    for (int i = 0; i < kStationCount; ++i) {
      const int step = f.m_nStationAngle[i] - before[i];
      EXPECT_GE(step, 0);
      EXPECT_LE(step, 1);
      EXPECT_LE(f.m_nStationAngle[i], 30);
      EXPECT_FLOAT_EQ(pose.B[i], static_cast<float>(f.m_nStationAngle[i]));
    }
    std::memcpy(before, f.m_nStationAngle, sizeof before);
    ASSERT_LT(++frame, 200);
  }
  for (int i = 0; i < kStationCount; ++i) EXPECT_EQ(f.m_nStationAngle[i], 30);
  // One more frame after settling shows that the pose holds the target and does not start bending
  // again.
  f.Animate(pose);
  for (float b : pose.B) EXPECT_FLOAT_EQ(b, 30);
}

TEST(FishTurning, HeadingEasesTwoDegreesEveryThirdFrame) {
  CFish f = RestingFish(0);
  f.m_fTargetHeading = -5;
  // The steps fall on frames 3, 6 and 9. The last would go from -4 to -6, past the target, so it
  // stops at -5 and ends the turn.
  const float expected[9] = {0, 0, -2, -2, -2, -4, -4, -4, -5};
  for (int frame = 0; frame < 9; ++frame) {
    FishPose pose;
    f.Animate(pose);
    EXPECT_FLOAT_EQ(f.m_fHeading, expected[frame]) << "frame " << frame + 1;
  }
  EXPECT_TRUE(f.m_bTurnDone);
}

TEST(FishPitchEasing, DrawnPitchFollowsTheTargetOneDegreeAFrame) {
  CFish f;
  f.m_fPitch = 0;
  f.m_fTargetPitch = 2.5f;
  // From 2 the next step would give 3, beyond 2.5, so the pitch rests at 2 and never reaches a
  // fractional target.
  const float expected[4] = {1, 2, 2, 2};  // a step past the target is taken back
  for (float e : expected) {
    f.EasePitch();
    EXPECT_FLOAT_EQ(f.m_fPitch, e);
  }
}

TEST(FishRotation, MatchesTheAxisAngleRotationAndHandlesAZeroAxis) {
  float m[16];
  MakeRotationMatrix(m, 1.5707963f, 0, 0, 2);  // a quarter turn about z; axis normalised
  // The matrix is stored column by column: the first four values are the image of the x axis,
  // which a quarter turn about z carries onto y.
  const float expected[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], 1e-6) << i;
  MakeRotationMatrix(m, 0.5f, 1, 0, 0);
  EXPECT_NEAR(m[5], std::cos(0.5f), 1e-6);
  EXPECT_NEAR(m[6], std::sin(0.5f), 1e-6);
  EXPECT_NEAR(m[9], -std::sin(0.5f), 1e-6);
  // A zero axis has no length to divide by, so the result must be the exact identity, not NaN.
  MakeRotationMatrix(m, 1.0f, 0, 0, 0);
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], identity[i]) << i;

  CFish f;
  // This call takes degrees where MakeRotationMatrix takes radians, so 90 must give the same
  // quarter turn.
  f.SetStationRotation(90, 0, 0, 1);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(f.m_matRotation[i], expected[i], 1e-6) << i;
  // The second call replaces the matrix. If rotations accumulated, the earlier 90 degrees would
  // still show.
  f.SetStationRotation(0, 0, 0, 1);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(f.m_matRotation[i], identity[i], 1e-6) << i;
}

}  // namespace
