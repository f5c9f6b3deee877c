// The background quad as a frame shows it: colour modes, their order, and the cycling phase.
#include "scene/background.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "feedback.h"
#include "offscreen_gl.h"
#include "scene_view.h"
#include "settings/scene_settings.h"

namespace {

constexpr int kW = 64, kH = 48;
const SceneBox kBox1024{-49.0f, 49.0f, 25.0f, -25.0f, -50.0f};

using Rgb = std::array<int, 3>;

struct BackgroundSettings {
  int guding = 0, backColor = 0;
  int manJianBian = 0, color1 = 0, color2 = 0;
  int autoJianBian = 0, lock = 0;
  float lockRot = 0.0f;
};

// The cycling phase as a scene keeps it, and the settings it draws with; Apply starts a new run.
BackgroundPhase g_phase;
SceneSettings g_settings;

// One frame's background as the scene has it: the phase's step, then the quad.
void StepAndDrawQuad(const SceneBox& box) {
  StepBackgroundPhase(g_phase, g_settings);
  DrawBackgroundQuad(box, g_phase.fPhase, g_settings);
}

void Apply(const BackgroundSettings& s) {
  g_settings.BACK_GUDING = s.guding;
  g_settings.BACKCOLOR = s.backColor;
  g_settings.BACK_MANJIANBIAN = s.manJianBian;
  g_settings.BACK_COLOR1 = s.color1;
  g_settings.BACK_COLOR2 = s.color2;
  g_settings.BACK_AUTOJIANBIAN = s.autoJianBian;
  g_settings.CHECK_LOCKBACK = s.lock;
  g_settings.LOCKBACK_ROT = s.lockRot;
  g_phase = BackgroundPhase{};
}

class Background : public ::testing::Test {
 protected:
  OffscreenGl gl_{kW, kH};
  void SetUp() override { ASSERT_TRUE(gl_.ok()); }
  void DrawFrame() {
    SetUpSceneView(kW, kH);
    glEnable(GL_LIGHTING);
    StepAndDrawQuad(kBox1024);
    glDisable(GL_LIGHTING);
  }
  Rgb At(int x, int y) {
    auto p = gl_.Pixel(x, y);
    return {p[0], p[1], p[2]};
  }
};

void ExpectNear(const Rgb& got, const Rgb& want, int tolerance, const std::string& where) {
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], tolerance) << where << " channel " << c;
}

struct UniformCase {
  const char* name;
  BackgroundSettings settings;
  Rgb colour;
};

TEST_F(Background, ModesThatFillTheViewInOneColour) {
  const UniformCase cases[] = {
      {"all modes off", {}, {0, 0, 0}},
      {"fixed white", {1, 16777215}, {255, 255, 255}},
      {"fixed red (red is the low byte)", {1, 255}, {255, 0, 0}},
      {"fixed blue", {1, 0xFF0000}, {0, 0, 255}},
      {"fixed before gradient", {1, 255, 1, 65280, 65280}, {255, 0, 0}},
      {"black fixed before gradient", {1, 0, 1, 65280, 65280}, {0, 0, 0}},
      {"black fixed before cycling", {1, 0, 0, 0, 0, 1, 1, 0.0f}, {0, 0, 0}},
      {"fixed before cycling", {1, 16777215, 0, 0, 0, 1, 1, 0.0f}, {255, 255, 255}},
  };
  for (const UniformCase& c : cases) {
    Apply(c.settings);
    DrawFrame();
    const int probes[][2] = {{0, 0}, {kW - 1, 0}, {kW / 2, kH / 2}, {0, kH - 1}, {kW - 1, kH - 1}};
    for (const auto& p : probes)
      ExpectNear(At(p[0], p[1]), c.colour, 1,
                 std::string(c.name) + " at " + std::to_string(p[0]) + "," + std::to_string(p[1]));
  }
}

TEST_F(Background, GradientRunsFromColour1AtTheTopToColour2AtTheBottom) {
  Apply({0, 0, 1, 255, 65280});
  DrawFrame();
  gl_.SavePng("background_gradient");
  const Rgb top = At(kW / 2, kH - 1), bottom = At(kW / 2, 0), middle = At(kW / 2, kH / 2);
  EXPECT_GT(top[0], 200);
  EXPECT_LT(top[1], 80);
  EXPECT_GT(bottom[1], 200);
  EXPECT_LT(bottom[0], 80);
  EXPECT_GT(middle[0], 80);  // an intermediate shade, not a hard edge
  EXPECT_GT(middle[1], 80);
  for (int y = 1; y < kH; ++y) {
    const Rgb below = At(kW / 2, y - 1), here = At(kW / 2, y);
    EXPECT_GE(here[0], below[0]) << "row " << y;
    EXPECT_LE(here[1], below[1]) << "row " << y;
    EXPECT_EQ(here[2], 0) << "row " << y;
  }
  // The same colour across each row.
  ExpectNear(At(0, kH / 3), At(kW - 1, kH / 3), 1, "row third");
}

// Lit colour of each corner (bottom-left, bottom-right, top-right, top-left) of the one quad
// drawn, taken from feedback under a projection that holds the whole quad.
std::array<Rgb, 4> CornerColours() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-100.0, 100.0, -100.0, 100.0, 0.0, 1000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glViewport(0, 0, 200, 200);
  glEnable(GL_LIGHTING);
  const auto polygons = CapturePolygons([] { StepAndDrawQuad(kBox1024); });
  glDisable(GL_LIGHTING);
  std::array<Rgb, 4> corners{};
  std::array<bool, 4> seen{};
  // Window position of the corners: x = 100 +- 98, y = 100 +- 75.
  const float cx[4] = {2, 198, 198, 2}, cy[4] = {25, 25, 175, 175};
  for (const FeedbackPolygon& poly : polygons)
    for (const FeedbackVertex& v : poly)
      for (int k = 0; k < 4; ++k)
        if (std::abs(v.x - cx[k]) < 0.01f && std::abs(v.y - cy[k]) < 0.01f) {
          corners[k] = {static_cast<int>(v.r * 255 + 0.5f), static_cast<int>(v.g * 255 + 0.5f),
                        static_cast<int>(v.b * 255 + 0.5f)};
          seen[k] = true;
        }
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(seen[k]) << "corner " << k;
  return corners;
}

TEST_F(Background, CornerColoursOfEachMode) {
  struct Case {
    const char* name;
    BackgroundSettings settings;
    std::array<Rgb, 4> corners;  // bottom-left, bottom-right, top-right, top-left
  };
  const Rgb red{255, 0, 0}, green{0, 255, 0}, black{0, 0, 0};
  const Case cases[] = {
      {"fixed red", {1, 255}, {red, red, red, red}},
      {"gradient red over green", {0, 0, 1, 255, 65280}, {green, green, red, red}},
      {"cycling locked at phase 0", {0, 0, 0, 0, 0, 1, 1, 0.0f}, {green, green, green, black}},
      {"cycling one step after -0.2", {0, 0, 0, 0, 0, 1, 0, -0.2f}, {green, green, green, black}},
  };
  for (const Case& c : cases) {
    Apply(c.settings);
    SetUpSceneView(kW, kH);
    const auto corners = CornerColours();
    for (int k = 0; k < 4; ++k)
      ExpectNear(corners[k], c.corners[k], 1, std::string(c.name) + " corner " + std::to_string(k));
  }
}

TEST_F(Background, CyclingAtPhaseZeroOnScreen) {
  Apply({0, 0, 0, 0, 0, 1, 1, 0.0f});
  DrawFrame();
  gl_.SavePng("background_cycling_phase0");
  EXPECT_EQ(g_phase.fPhase, 0.0f);
  for (int y = 0; y < kH; y += 7)
    for (int x = 0; x < kW; x += 7) {
      const Rgb p = At(x, y);
      EXPECT_EQ(p[0], 0) << x << "," << y;
      EXPECT_EQ(p[2], 0) << x << "," << y;
    }
  EXPECT_GT(At(kW - 1, 0)[1], 200);
  EXPECT_LT(At(0, kH - 1)[1] + 40, At(kW - 1, kH - 1)[1]) << "darker toward the black corner";
}

TEST_F(Background, LockedCycleKeepsItsColours) {
  Apply({0, 0, 0, 0, 0, 1, 1, 40.0f});
  DrawFrame();
  const Rgb first[2] = {At(0, 0), At(kW - 1, kH - 1)};
  for (int frame = 0; frame < 20; ++frame) DrawFrame();
  EXPECT_FLOAT_EQ(g_phase.fPhase, 40.0f);
  EXPECT_EQ(At(0, 0), first[0]);
  EXPECT_EQ(At(kW - 1, kH - 1), first[1]);

  // Unlocked from the same phase the colours move on.
  Apply({0, 0, 0, 0, 0, 1, 0, 40.0f});
  for (int frame = 0; frame < 21; ++frame) DrawFrame();
  EXPECT_NE(At(0, 0), first[0]);
}

TEST_F(Background, PhaseStartsOnceAdvancesAndWraps) {
  Apply({0, 0, 0, 0, 0, 1, 0, 5.0f});
  DrawFrame();
  EXPECT_FLOAT_EQ(g_phase.fPhase, 5.2f);
  g_settings.LOCKBACK_ROT = 100.0f;  // never read again in this run
  DrawFrame();
  EXPECT_FLOAT_EQ(g_phase.fPhase, 5.4f);
  g_settings.BACK_AUTOJIANBIAN = 0;  // off and on again: the phase is kept, not reloaded
  DrawFrame();
  g_settings.BACK_AUTOJIANBIAN = 1;
  DrawFrame();
  EXPECT_NEAR(g_phase.fPhase, 5.6f, 1e-5f);

  Apply({0, 0, 0, 0, 0, 1, 0, 9999.9f});
  DrawFrame();
  EXPECT_EQ(g_phase.fPhase, 0.0f);
  DrawFrame();
  EXPECT_FLOAT_EQ(g_phase.fPhase, 0.2f);
}

TEST_F(Background, LeavesTexturingOnAndTheColourWhite) {
  Apply({1, 255, 1, 255, 65280, 1, 0, 0.0f});
  DrawFrame();
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_FLOAT_EQ(colour[0], 1.0f);
  EXPECT_FLOAT_EQ(colour[1], 1.0f);
  EXPECT_FLOAT_EQ(colour[2], 1.0f);
}

// What the frame leaves behind for the fish: the colours of the view and the current state.
struct FrameResult {
  std::vector<std::uint8_t> rgb;
  GLfloat colour[4], normal[3];
  GLint shadeModel;
  GLboolean textured;
};

TEST_F(Background, BlackFixedQuadLeavesWhatTheClearLeft) {
  // With fog of density 0 the quad is drawn but not tinted: the reference for the frames
  // without fog, where it may be left out. Both must look the same at any light level and
  // leave the same state (the window has no alpha channel, so only red, green, blue count).
  auto draw = [&](bool fog, float light) {
    glFogi(GL_FOG_MODE, GL_EXP);
    glFogf(GL_FOG_DENSITY, 0.0f);
    if (fog) glEnable(GL_FOG);
    SetUpSceneView(kW, kH);
    glNormal3f(0.3f, 0.4f, 0.5f);
    glColor3ub(10, 20, 30);
    glShadeModel(GL_FLAT);
    const GLfloat level[4] = {light, light, light, 1.0f};
    glLightfv(GL_LIGHT1, GL_AMBIENT, level);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, level);
    glEnable(GL_LIGHTING);
    StepAndDrawQuad(kBox1024);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    FrameResult r;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const auto p = gl_.Pixel(x, y);
        r.rgb.insert(r.rgb.end(), p.begin(), p.begin() + 3);
      }
    glGetFloatv(GL_CURRENT_COLOR, r.colour);
    glGetFloatv(GL_CURRENT_NORMAL, r.normal);
    glGetIntegerv(GL_SHADE_MODEL, &r.shadeModel);
    r.textured = glIsEnabled(GL_TEXTURE_2D);
    return r;
  };
  Apply({1, 0});
  for (float light : {1.0f, 0.35f}) {
    const FrameResult drawn = draw(true, light), left = draw(false, light);
    EXPECT_EQ(drawn.rgb, left.rgb) << "light " << light;
    for (int c = 0; c < 4; ++c) EXPECT_EQ(drawn.colour[c], left.colour[c]) << c;
    for (int c = 0; c < 3; ++c) EXPECT_EQ(drawn.normal[c], left.normal[c]) << c;
    EXPECT_EQ(drawn.shadeModel, left.shadeModel);
    EXPECT_EQ(drawn.textured, left.textured);
  }
}

TEST_F(Background, FogOfTheFirstFrameTintsTheBlackQuad) {
  Apply({1, 0});
  const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  glFogi(GL_FOG_MODE, GL_EXP);
  glFogfv(GL_FOG_COLOR, white);
  glFogf(GL_FOG_DENSITY, 0.5f);
  glEnable(GL_FOG);
  DrawFrame();
  glDisable(GL_FOG);
  ExpectNear(At(kW / 2, kH / 2), {255, 255, 255}, 1, "centre");
  ExpectNear(At(0, 0), {255, 255, 255}, 1, "corner");
}

}  // namespace
