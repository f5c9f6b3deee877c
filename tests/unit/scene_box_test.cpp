// The scene box for the screens the scene was laid out for and for common other screens (with
// the backdrop sheet's reach on them), the frame's frustum, and the view's projection after a
// resize to zero height.
#include "scene/scene_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "app/scene_driver.h"
#include "scene/backdrop.h"
#include "scene/screen_projection.h"

namespace {

struct BoxCase {
  int width, height;
  float halfWidth, halfHeight;
};

void ExpectBox(const BoxCase& c) {
  const SceneBox box = SceneBoxForScreen(c.width, c.height);
  SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
  EXPECT_FLOAT_EQ(box.xMin, -c.halfWidth - 20);
  EXPECT_FLOAT_EQ(box.xMax, c.halfWidth + 20);
  EXPECT_FLOAT_EQ(box.yMax, c.halfHeight + 4);
  EXPECT_FLOAT_EQ(box.yMin, -c.halfHeight - 4);
  EXPECT_FLOAT_EQ(box.zFront, -50);
}

TEST(SceneBox, ListedScreensUseTheirHalfWidthThenWiden) {
  const BoxCase cases[] = {
      {800, 600, 29, 21},  {1024, 768, 29, 21}, {1280, 960, 29, 21},  {1280, 1024, 29, 21},
      {1440, 900, 35, 21}, {1600, 900, 38, 21}, {1680, 1050, 34, 21},
  };
  for (const BoxCase& c : cases) ExpectBox(c);
}

TEST(SceneBox, OtherScreensFollowTheirAspectRatio) {
  const BoxCase cases[] = {
      {1920, 1080, 40, 21},  // 16:9: wide enough for the sheet to span the view
      {1366, 768, 40, 21},   // nearly 16:9
      {1920, 1200, 34, 21},  // 16:10 like 1680 x 1050
      {1600, 1200, 29, 21},  // 4:3
      {2560, 1080, 59, 21},  // ultrawide: wider still
      {1080, 1920, 29, 35},  // portrait: taller instead
      {768, 1024, 29, 26},   // portrait 3:4
      {1024, 1024, 29, 21},  // square
  };
  for (const BoxCase& c : cases) {
    ExpectBox(c);
    // The backdrop sheet (at z = -90, 83 units from the camera) reaches the view's sides on
    // a landscape screen and its top and bottom on a portrait one.
    const SceneBox box = SceneBoxForScreen(c.width, c.height);
    BackdropNet net;
    SheetPhase phase;  // as a run starts
    BuildBackdropNet(net, box, phase, c.width, c.height, kCameraZ, 0);
    const double wide = 0.4 * 83.0 * std::max(1.0, static_cast<double>(c.width) / c.height);
    const double high = 0.4 * 83.0 * std::max(1.0, static_cast<double>(c.height) / c.width);
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    EXPECT_GE(box.xMax, wide);
    EXPECT_LE(box.xMin, -wide);
    for (int k = 0; k < 6; ++k) {
      EXPECT_GE(net.pt[0][k].y, high) << "top row";
      EXPECT_LE(net.pt[5][k].y, -high) << "bottom row";
    }
  }
}

// The sheet's outline as DrawBackdropSheet draws it, in the window: its outer columns and rows
// are straight between the vertices of the strips, so it fills the view when each of them lies
// beyond the middle of the outermost pixels on its side.
struct SheetReach {
  float left, right, bottom, top;  // the innermost vertex of each edge, window pixels
};
SheetReach ReachOf(const BackdropNet& net, int width, int height) {
  const ScreenProjection view(width, height);
  BezierPoint leftColumn[6], rightColumn[6];
  for (int r = 0; r < 6; ++r) leftColumn[r] = net.pt[r][0], rightColumn[r] = net.pt[r][5];
  SheetReach reach{-1e9f, 1e9f, -1e9f, 1e9f};
  for (int j = 0; j <= net.nSubdiv; ++j) {
    const float t = static_cast<float>(j) / net.nSubdiv;
    const BezierPoint edges[4] = {EvalBezierCurve(leftColumn, t), EvalBezierCurve(rightColumn, t),
                                  EvalBezierCurve(net.pt[5], t), EvalBezierCurve(net.pt[0], t)};
    float x[4], y[4];
    for (int e = 0; e < 4; ++e) view.ToWindow(edges[e].x, edges[e].y, edges[e].z, x[e], y[e]);
    reach.left = std::max(reach.left, x[0]);
    reach.right = std::min(reach.right, x[1]);
    reach.bottom = std::max(reach.bottom, y[2]);
    reach.top = std::min(reach.top, y[3]);
  }
  return reach;
}
bool Fills(const SheetReach& r, int width, int height) {
  return r.left < 0.5f && r.right > width - 0.5f && r.bottom < 0.5f && r.top > height - 0.5f;
}

// A window can be dragged to any shape: from 1:4 to 4:1, at a preview's size, a laptop's and
// a large monitor's, the sheet built for the view fills it. It is the box's own sheet wherever
// that fills the view already, and otherwise only wider: the box, which the fish and bubbles
// keep to, is the same.
TEST(SceneBox, TheSheetFillsEveryShapeFromOneByFourToFourByOne) {
  int widened = 0, shapes = 0;
  for (int height : {200, 900, 1440}) {
    for (int width = height / 4; width <= 4 * height; ++width) {
      const SceneBox box = SceneBoxForScreen(width, height);
      BackdropNet net, boxNet;
      SheetPhase phase;  // as a run starts
      BuildBackdropNet(net, box, phase, width, height, kCameraZ, 0);
      PlaceBackdropNet(boxNet, box, phase.fPhase);
      ++shapes;
      const SheetReach reach = ReachOf(net, width, height);
      ASSERT_TRUE(Fills(reach, width, height))
          << width << "x" << height << ": the sheet reaches " << reach.left << " .. " << reach.right
          << " across, " << reach.bottom << " .. " << reach.top << " up";
      if (Fills(ReachOf(boxNet, width, height), width, height)) {
        ASSERT_EQ(std::memcmp(net.pt, boxNet.pt, sizeof net.pt), 0) << width << "x" << height;
        continue;
      }
      ++widened;
      for (int r = 0; r < 6; ++r) {
        ASSERT_LT(net.pt[r][0].x, boxNet.pt[r][0].x) << width << "x" << height;
        ASSERT_GT(net.pt[r][5].x, boxNet.pt[r][5].x) << width << "x" << height;
        for (int k = 0; k < 6; ++k) {
          ASSERT_EQ(net.pt[r][k].y, boxNet.pt[r][k].y) << width << "x" << height;
          ASSERT_EQ(net.pt[r][k].z, boxNet.pt[r][k].z) << width << "x" << height;
        }
      }
    }
  }
  // Among them the listed 1600 x 900, whose box leaves the sides of the view out.
  EXPECT_GT(widened, 0);
  EXPECT_LT(widened, shapes / 100) << "the unlisted screens' boxes fill their views";
  const SceneBox laptop = SceneBoxForScreen(1600, 900);
  BackdropNet net;
  SheetPhase phase;
  BuildBackdropNet(net, laptop, phase, 1600, 900, kCameraZ, 0);
  EXPECT_FLOAT_EQ(laptop.xMax, 58) << "the fish and the bubbles keep to the listed box";
  EXPECT_NEAR(net.pt[5][5].x, 60, 1e-9) << "the sheet as wide as on other 16:9 screens";
  EXPECT_NEAR(net.pt[5][0].x, -60, 1e-9);
}

TEST(SceneBox, EveryScreenGivesASoundBox) {
  const int sizes[][2] = {{1, 1}, {0, 0}, {5120, 1440}, {7680, 1080}, {600, 3000}, {1, 4000}};
  for (const auto& s : sizes) {
    const SceneBox box = SceneBoxForScreen(s[0], s[1]);
    SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1]);
    EXPECT_LT(box.xMin, box.xMax);
    EXPECT_LT(box.yMin, box.yMax);
    EXPECT_LT(box.zFront, 0);
  }
}

TEST(SceneFrustum, ShorterSideKeepsHalfExtentPointFour) {
  const SceneFrustum wide = FrustumForViewport(1600, 900);
  EXPECT_DOUBLE_EQ(wide.top, 0.4);
  EXPECT_DOUBLE_EQ(wide.bottom, -0.4);
  EXPECT_DOUBLE_EQ(wide.right, 0.4 * 1600 / 900);
  EXPECT_DOUBLE_EQ(wide.left, -wide.right);

  const SceneFrustum tall = FrustumForViewport(900, 1600);
  EXPECT_DOUBLE_EQ(tall.right, 0.4);
  EXPECT_DOUBLE_EQ(tall.left, -0.4);
  EXPECT_DOUBLE_EQ(tall.top, 0.4 * 1600 / 900);
  EXPECT_DOUBLE_EQ(tall.bottom, -tall.top);

  const SceneFrustum square = FrustumForViewport(800, 800);
  EXPECT_DOUBLE_EQ(square.right, 0.4);
  EXPECT_DOUBLE_EQ(square.top, 0.4);
}

TEST(ViewResize, ZeroHeightCountsAsOne) {
  const ClientProjection p = ProjectionForClientSize(640, 0);
  EXPECT_EQ(p.width, 640);
  EXPECT_EQ(p.height, 1);
  EXPECT_DOUBLE_EQ(p.aspect, 640.0);

  const ClientProjection q = ProjectionForClientSize(1920, 1080);
  EXPECT_EQ(q.height, 1080);
  EXPECT_DOUBLE_EQ(q.aspect, 1920.0 / 1080.0);
}

}  // namespace
