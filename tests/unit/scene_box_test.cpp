// The scene box for the screens the scene was laid out for and for common other screens, the
// frame's frustum, and the view's projection after a resize to zero height.
#include "scene/scene_box.h"

#include <gtest/gtest.h>

#include "app/aquarium_view.h"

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
      {1080, 1920, 29, 37},  // portrait: taller instead
      {1024, 1024, 29, 21},  // square
  };
  for (const BoxCase& c : cases) {
    ExpectBox(c);
    // The backdrop sheet (at z = -90, 83 units from the camera) reaches the view's sides.
    if (c.width >= c.height) {
      const double visible = 0.4 * 83.0 * c.width / c.height;
      EXPECT_GE(SceneBoxForScreen(c.width, c.height).xMax, visible) << c.width << "x" << c.height;
    }
  }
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
