// The backdrop's curve function and control net.
#include <gtest/gtest.h>

#include <algorithm>

#include "scene/backdrop.h"
#include "settings/settings.h"

namespace {

// Checks EvalBezierCurve against exact end points, a straight line and a separate evaluation, and
// BuildBackdropNet by the six by six points it fills in. The sheet's phase belongs to the caller
// and carries over from one build to the next, so a case that needs a fresh start must reset it. A
// build steps the phase before placing points, so the first net already shows the first step.
const SceneBox kBox1024{-49.0f, 49.0f, 25.0f, -25.0f, -50.0f};

TEST(EvalBezierCurve, EndsAreExactAndTheParameterRunsBackwards) {
  // Values that do not survive a round trip through weights that are only nearly 0 or 1.
  const BezierPoint p[6] = {{0.1, -7.3, 1e-9}, {2.0, 3.0, 4.0}, {-5.0, 6.5, 7.0},
                            {8.25, -9.0, 1.0}, {3.3, 3.3, 3.3}, {-29.4, 23.6f, -90.008f}};
  const BezierPoint at0 = EvalBezierCurve(p, 0.0f);
  const BezierPoint at1 = EvalBezierCurve(p, 1.0f);
  EXPECT_EQ(at0.x, p[5].x);
  EXPECT_EQ(at0.y, p[5].y);
  EXPECT_EQ(at0.z, p[5].z);
  EXPECT_EQ(at1.x, p[0].x);
  EXPECT_EQ(at1.y, p[0].y);
  EXPECT_EQ(at1.z, p[0].z);

  // Points k at k along x: the curve is the straight line 5 (1 - t).
  BezierPoint line[6];
  for (int k = 0; k < 6; ++k) line[k] = {double(k), 1.0, -2.0};
  for (float t : {0.1f, 0.3f, 0.5f, 0.77f}) {
    const BezierPoint b = EvalBezierCurve(line, t);
    // At t = 0.3 x is about 3.5; without the reversal it would be 1.5. The constant y and z hold
    // only if the weights add up to 1.
    EXPECT_NEAR(b.x, 5.0 * (1.0 - double(t)), 1e-12) << t;
    EXPECT_NEAR(b.y, 1.0, 1e-12) << t;
    EXPECT_NEAR(b.z, -2.0, 1e-12) << t;
  }
  // A non-linear net: compare with de Casteljau at the float's exact value.
  const float t = 0.3f;
  BezierPoint work[6];
  for (int k = 0; k < 6; ++k) work[k] = p[5 - k];  // reversed: t = 0 is p[5]
  // Each level blends a point with its right neighbour in place. Going upwards in k keeps work[k +
  // 1] at the previous level until it has been read, and work[0] ends as the curve point.
  for (int level = 5; level > 0; --level)
    for (int k = 0; k < level; ++k) {
      work[k].x = (1 - double(t)) * work[k].x + double(t) * work[k + 1].x;
      work[k].y = (1 - double(t)) * work[k].y + double(t) * work[k + 1].y;
    }
  const BezierPoint b = EvalBezierCurve(p, t);
  EXPECT_NEAR(b.x, work[0].x, 1e-12);
  EXPECT_NEAR(b.y, work[0].y, 1e-12);
}

class BackdropNetTest : public ::testing::Test {
 protected:
  void SetUp() override { phase_ = SheetPhase{}; }
  SheetPhase phase_;  // as a run starts: 0, rising
};

TEST_F(BackdropNetTest, NetFor1024x768AfterTheOnlyPhaseStep) {
  BackdropNet net;
  // Starts at a value other than the expected 2, so the build must have written it.
  net.nSubdiv = 7;
  BuildBackdropNet(net, kBox1024, phase_, 1024, 768, kCameraZ, 0);
  EXPECT_EQ(net.nSubdiv, 2);
  EXPECT_EQ(phase_.fPhase, 0.008f);

  // Widened from float because the phase is a float: the decimal 0.008 differs by more than the
  // 1e-12 allowed for z.
  const double phi = 0.008f;
  const double columns[6] = {-49, -29.4, -9.8, 9.8, 29.4, 49};
  const float rows[6] = {39.0f, 23.6f, 8.2f, -7.2f, -22.6f, -38.0f};
  for (int r = 0; r < 6; ++r) {
    for (int k = 0; k < 6; ++k) {
      const BezierPoint& p = net.pt[r][k];
      const bool top = r < 2;
      EXPECT_NEAR(p.x, columns[k] + (top ? phi : 0.0), 1e-9) << r << "," << k;
      EXPECT_EQ(p.y, double(rows[r])) << r << "," << k;
      // Only the top two rows wave: even columns lie at about -89.992 and odd ones at -90.008,
      // while the other rows stay at -90.
      const double z = !top ? -90.0 : (k % 2 == 0 ? phi - 90.0 : -90.0 - phi);
      EXPECT_NEAR(p.z, z, 1e-12) << r << "," << k;
    }
  }
}

TEST_F(BackdropNetTest, PhaseStepsOnlyForBackgrounds0And2AndSwingsBetweenItsLimits) {
  const struct {
    int background;
    float phase;
  } cases[] = {{0, 0.008f}, {1, 0.0f}, {2, 0.008f}, {3, 0.0f}, {-1, 0.0f}};
  for (const auto& c : cases) {
    // Puts the phase back to 0, or the step from one case would show in the next.
    SetUp();
    BackdropNet net;
    BuildBackdropNet(net, kBox1024, phase_, 1024, 768, kCameraZ, c.background);
    EXPECT_EQ(phase_.fPhase, c.phase) << "BACKGROUND " << c.background;
    if (c.phase == 0.0f) {
      EXPECT_EQ(net.pt[0][1].z, -90.0) << "a flat sheet";
    }
  }

  SetUp();
  BackdropNet net;
  float lowest = 0, highest = 0;
  bool turnedDown = false, turnedUp = false;
  float previous = phase_.fPhase;
  // At 0.008 a step, the rise to 1 takes about 125 builds and the fall to -0.5 about 188, so 1000
  // builds include both turns.
  for (int i = 0; i < 1000; ++i) {
    BuildBackdropNet(net, kBox1024, phase_, 1024, 768, kCameraZ, 0);
    const float now = phase_.fPhase;
    if (now < previous && !turnedDown) turnedDown = true;
    // Counts only after a downward turn, as the sheet starts out rising.
    if (turnedDown && now > previous) turnedUp = true;
    lowest = std::min(lowest, now);
    highest = std::max(highest, now);
    previous = now;
  }
  EXPECT_TRUE(turnedDown);
  EXPECT_TRUE(turnedUp);
  EXPECT_GT(highest, 1.0f);
  // The phase turns after passing a limit, so it may overshoot by one step; 0.009 leaves a little
  // room above 0.008.
  EXPECT_LT(highest, 1.0f + 0.009f);
  EXPECT_LT(lowest, -0.5f);
  EXPECT_GT(lowest, -0.5f - 0.009f);
}

}  // namespace
