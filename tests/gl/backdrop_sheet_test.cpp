// The backdrop sheet's triangle strips, as feedback reports them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "feedback.h"
#include "offscreen_gl.h"
#include "scene/backdrop.h"
#include "scene/scene_box.h"
#include "scene_view.h"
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

// The net as a start builds it for a view of width x height pixels: the phase stepped once
// from 0, BACKGROUND 0.
BackdropNet StartUpNet(const SceneBox& box, int width, int height) {
  SheetPhase phase;
  BackdropNet net;
  BuildBackdropNet(net, box, phase, width, height, kCameraZ, 0);
  return net;
}

TEST(BackdropSheet, TwelveVerticesInTwoStripsWithMirroredTexture) {
  OffscreenGl gl(120, 100);
  ASSERT_TRUE(gl.ok());
  const BackdropNet net = StartUpNet(kBox1024, 1024, 768);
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

TEST(BackdropSheet, PictureStandsUprightAndMirrored) {
  constexpr int kW = 128, kH = 96;
  OffscreenGl gl(kW, kH);
  ASSERT_TRUE(gl.ok());
  const BackdropNet net = StartUpNet(kBox1024, 1024, 768);

  // Texels: (s 0, t 0) red, (s 1, t 0) green, (s 0, t 1) blue, (s 1, t 1) white.
  const unsigned char texels[] = {255, 0, 0,   255, 0,   255, 0,   255,
                                  0,   0, 255, 255, 255, 255, 255, 255};
  SetUpSceneView(kW, kH);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  glColor3f(0.2f, 0.2f, 0.2f);  // the sheet sets its own white
  glEnable(GL_LIGHTING);
  glPushMatrix();
  DrawBackdropSheet(net);
  glPopMatrix();
  glDisable(GL_LIGHTING);
  gl.SavePng("backdrop_sheet");

  // The sheet at depth -90 is wider than the view; its rows span y -38 .. 39, which at 83
  // units from the eye is a little more than the view's height.
  const struct {
    int x, y;
    std::array<std::uint8_t, 3> rgb;
  } probes[] = {{kW - 8, 8, {255, 0, 0}},
                {8, 8, {0, 255, 0}},
                {kW - 8, kH - 8, {0, 0, 255}},
                {8, kH - 8, {255, 255, 255}}};
  for (const auto& p : probes) {
    const auto got = gl.Pixel(p.x, p.y);
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(got[c], p.rgb[c], 1) << p.x << "," << p.y << " channel " << c;
  }
  glDeleteTextures(1, &texture);
}

// Drawn with the frame's projection and camera, the sheet leaves no pixel of the view's edges
// uncovered on every screen users have, the daemons' previews and portrait screens included, and
// on a window dragged to either end of the shapes it may take. The sheet alone is widened for
// that, and only where the box by itself leaves an edge uncovered (1600 x 900 of these): on every
// other screen each pixel is the one the box's own sheet gives.
TEST(BackdropSheet, CoversTheWholeViewOnEveryScreenShape) {
  const struct {
    int width, height;
    bool boxCovers;  // the sheet across the scene box alone reaches every edge
  } screens[] = {
      {320, 200, true},   {320, 240, true},   {640, 480, true},   {800, 600, true},
      {1024, 768, true},  {1024, 1024, true}, {1280, 720, true},  {1280, 800, true},
      {1280, 1024, true}, {1360, 768, true},  {1366, 768, true},  {1440, 900, true},
      {1536, 864, true},  {1600, 900, false}, {1680, 1050, true}, {1920, 1080, true},
      {1920, 1200, true}, {2560, 1080, true}, {2560, 1440, true}, {3440, 1440, true},
      {3840, 2160, true}, {5120, 1440, true}, {1080, 1920, true}, {768, 1024, true},
      {1600, 400, true},  {400, 1600, true},  // 4:1 and 1:4
  };
  // A picture with no black texel, so that a black pixel is one the sheet left uncovered, and
  // detailed enough that a sheet placed otherwise changes pixels everywhere.
  constexpr int kSide = 16;
  std::vector<unsigned char> texels;
  for (int t = 0; t < kSide; ++t)
    for (int s = 0; s < kSide; ++s)
      texels.insert(
          texels.end(),
          {static_cast<unsigned char>(40 + 13 * s), static_cast<unsigned char>(40 + 13 * t),
           static_cast<unsigned char>(40 + 12 * ((s * 7 + t * 3) % 16)), 255});
  for (const auto& screen : screens) {
    const int w = screen.width, h = screen.height;
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    OffscreenGl gl(w, h);
    ASSERT_TRUE(gl.ok());
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
    const SceneBox box = SceneBoxForScreen(w, h);

    // Black pixels on the view's four edges; the first one's place in *first.
    auto uncoveredEdgePixels = [&](std::string* first) {
      int uncovered = 0;
      auto check = [&](int x, int y) {
        const auto p = gl.Pixel(x, y);
        if (p[0] == 0 && p[1] == 0 && p[2] == 0 && uncovered++ == 0)
          *first = std::to_string(x) + "," + std::to_string(y);
      };
      for (int x = 0; x < w; ++x) check(x, 0), check(x, h - 1);
      for (int y = 0; y < h; ++y) check(0, y), check(w - 1, y);
      return uncovered;
    };
    auto draw = [&](const BackdropNet& net) {
      SetUpSceneView(w, h);
      glBindTexture(GL_TEXTURE_2D, texture);
      DrawBackdropSheet(net);
      glFinish();
    };

    BackdropNet boxNet;  // the sheet across the box alone, at a run's sway
    PlaceBackdropNet(boxNet, box, 0.008f);
    draw(boxNet);
    std::string first;
    const int boxUncovered = uncoveredEdgePixels(&first);
    EXPECT_EQ(boxUncovered == 0, screen.boxCovers)
        << boxUncovered << " edge pixels left black by the box's sheet, the first at " << first;
    const std::vector<std::uint8_t> boxPixels = gl.Pixels();

    draw(StartUpNet(box, w, h));
    if (w == 1600 && h == 900) gl.SavePng("backdrop_sheet_1600x900");
    EXPECT_EQ(uncoveredEdgePixels(&first), 0) << "first black edge pixel at " << first;
    if (screen.boxCovers) {
      EXPECT_TRUE(gl.Pixels() == boxPixels) << "a sheet that covered was changed";
    }
    glDeleteTextures(1, &texture);
  }
}

}  // namespace
