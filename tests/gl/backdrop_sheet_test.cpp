// The backdrop sheet's triangle strips, as feedback reports them.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "feedback.h"
#include "offscreen_gl.h"
#include "scene/backdrop.h"
#include "settings/settings.h"

namespace {

const SceneBox kBox1024{-49.0f, 49.0f, 25.0f, -25.0f, -50.0f};

// An orthographic view in which window coordinates are scene x + 60, y + 50.
void OrthoView() {
  glViewport(0, 0, 120, 100);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-60.0, 60.0, -50.0, 50.0, 0.0, 200.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

TEST(BackdropSheet, TwelveVerticesInTwoStripsWithMirroredTexture) {
  OffscreenGl gl(120, 100);
  ASSERT_TRUE(gl.ok());
  g_fSheetPhase = 0.0f;
  g_bSheetPhaseRising = true;
  BACKGROUND = 0;
  BackdropNet net;
  BuildBackdropNet(net, kBox1024);
  OrthoView();

  const auto polygons = CapturePolygons([&] { DrawBackdropSheet(net); });
  ASSERT_EQ(polygons.size(), 8u) << "2 strips of 6 vertices are 8 triangles";

  // The 3 x 3 grid of distinct vertices, each with its texture coordinate.
  std::set<std::pair<int, int>> grid;
  double area = 0.0;
  const double phi = 0.008f;
  for (const FeedbackPolygon& tri : polygons) {
    ASSERT_EQ(tri.size(), 3u);
    area += std::abs(WindowArea(tri));
    for (const FeedbackVertex& v : tri) {
      const int s2 = static_cast<int>(std::lround(v.s * 2)),
                t2 = static_cast<int>(std::lround(v.t * 2));
      EXPECT_NEAR(v.s * 2, s2, 1e-6);
      EXPECT_NEAR(v.t * 2, t2, 1e-6);
      grid.insert({s2, t2});
      const double x = v.x - 60.0, y = v.y - 50.0;
      // s = 0 at xMax, s = 1 at xMin; t = 0 at the bottom row, t = 1 at the top.
      if (t2 == 0) {
        EXPECT_NEAR(x, 49.0 - 49.0 * s2, 1e-3) << "bottom row, s = " << s2 / 2.0;
        EXPECT_NEAR(y, -38.0, 1e-3);
      }
      if (t2 == 2) {
        EXPECT_NEAR(x, 49.0 - 49.0 * s2 + phi, 1e-3) << "top row, s = " << s2 / 2.0;
        EXPECT_NEAR(y, 39.0, 1e-3);
      }
      EXPECT_NEAR(v.r, 1.0f, 1e-6f);  // drawn in white
      EXPECT_NEAR(v.g, 1.0f, 1e-6f);
      EXPECT_NEAR(v.b, 1.0f, 1e-6f);
    }
  }
  EXPECT_EQ(grid.size(), 9u);
  // The strips tile the sheet without overlap or gaps: 98 wide, 77 high.
  EXPECT_NEAR(area, 98.0 * 77.0, 1.0);
}

}  // namespace
