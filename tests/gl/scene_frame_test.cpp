// The scene's build and frame on an offscreen context made current by the test itself, the way
// a benchmark drives them: GL state, light, fog, projection, warm-up, and what a missing
// temporary folder leaves out.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "app/aquarium_view.h"
#include "assets/windows_folder.h"
#include "offscreen_gl.h"
#include "platform/screen.h"
#include "scene/scene_box.h"
#include "settings/settings.h"

namespace {

// Checks the GL state a built scene leaves behind and what later frames change in it. The fixture
// gives a test a private temporary folder and a fixed 320 x 240 screen. The test then makes its
// own OffscreenGl context current, creates a CAquariumView, calls BuildScene and, in two of the
// three tests, RenderFrame. That order matters, because the build issues GL calls that need a
// current context. Results are read from GL and from the view's own fields.
class SceneFrame : public testing::Test {
 protected:
  void SetUp() override {
    char base[] = "/tmp/qf-scene-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so the path has to be a writable array
    // and not a string literal.
    ASSERT_NE(mkdtemp(base), nullptr);
    home_ = base;
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home_ + "/.config").c_str(), 1);
    setenv("TMPDIR", home_.c_str(), 1);
    ForgetWindowsFolderForTesting();
    // Has to be in place before BuildScene, whose view width and height are expected to equal it.
    plat::Screen::SetOffscreenSize(kWidth, kHeight);
  }
  void TearDown() override {
    ForgetWindowsFolderForTesting();
    plat::Screen::SetOffscreenSize(0, 0);
    std::string cmd = "rm -rf '" + home_ + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  }

  static constexpr int kWidth = 320, kHeight = 240;
  std::string home_;
};

TEST_F(SceneFrame, BuildSetsTheStateTheFrameReliesOn) {
  OffscreenGl gl(kWidth, kHeight);
  ASSERT_TRUE(gl.ok());
  CAquariumView view;
  view.BuildScene();

  EXPECT_EQ(view.m_nViewWidth, kWidth);
  EXPECT_EQ(view.m_nViewHeight, kHeight);
  const SceneBox expected = SceneBoxForScreen(kWidth, kHeight);
  EXPECT_FLOAT_EQ(view.m_sceneBox.xMax, expected.xMax);
  EXPECT_FLOAT_EQ(view.m_sceneBox.zFront, -50);

  for (GLenum cap :
       {GL_TEXTURE_2D, GL_DEPTH_TEST, GL_LIGHT1, GL_COLOR_MATERIAL, GL_BLEND, GL_FOG}) {
    EXPECT_TRUE(glIsEnabled(cap)) << "capability 0x" << std::hex << cap;
  }
  GLint fogMode = 0;
  glGetIntegerv(GL_FOG_MODE, &fogMode);
  EXPECT_EQ(fogMode, GL_EXP);
  GLfloat density = 0;
  glGetFloatv(GL_FOG_DENSITY, &density);
  EXPECT_FLOAT_EQ(density, 0.5f);
  GLfloat position[4];
  glGetLightfv(GL_LIGHT1, GL_POSITION, position);  // eye space, set under the identity
  EXPECT_FLOAT_EQ(position[0], 1000);
  EXPECT_FLOAT_EQ(position[1], -1000);
  EXPECT_FLOAT_EQ(position[2], 1000);
  EXPECT_NE(view.m_texBackdrop, 0u);
  for (unsigned int tex : view.m_texFish) EXPECT_NE(tex, 0u);
}

TEST_F(SceneFrame, MissingTempFolderLeavesPicturesAndFogOut) {
  // Names a folder that was never created, and does so before BuildScene runs; SetUp had pointed
  // TMPDIR at one that exists.
  setenv("TMPDIR", (home_ + "/gone").c_str(), 1);
  OffscreenGl gl(kWidth, kHeight);
  ASSERT_TRUE(gl.ok());
  CAquariumView view;
  view.BuildScene();
  EXPECT_TRUE(glIsEnabled(GL_LIGHT1));  // what comes before the check is done
  EXPECT_FALSE(glIsEnabled(GL_FOG));
  EXPECT_EQ(view.m_texBackdrop, 0u);
  view.RenderFrame();  // frames still run
  EXPECT_EQ(view.m_nWarmup, 1);
}

TEST_F(SceneFrame, FrameSetsProjectionLightAndWarmsUp) {
  OffscreenGl gl(kWidth, kHeight);
  ASSERT_TRUE(gl.ok());
  CAquariumView view;
  view.BuildScene();
  const int savedLight = LIGHTQIANGDU;
  LIGHTQIANGDU = 40;
  // Sixty frames run past the limit: the counter must equal the frame number up to 50 and still be
  // 50 after frame 60.
  for (int frame = 1; frame <= 60; ++frame) {
    view.RenderFrame();
    if (frame <= 50) {
      ASSERT_EQ(view.m_nWarmup, frame);
    }
  }
  EXPECT_EQ(view.m_nWarmup, 50);
  LIGHTQIANGDU = savedLight;

  GLdouble p[16];
  glGetDoublev(GL_PROJECTION_MATRIX, p);
  // At 320 x 240 this is about 0.533, so p[0] must be 1.875, while p[5] is 2.5 from the fixed
  // height of 0.8.
  const double right = 0.4 * kWidth / kHeight;  // wider than high: 0.4 on the height
  EXPECT_NEAR(p[0], 2.0 / (2 * right), 1e-6);
  EXPECT_NEAR(p[5], 2.0 / 0.8, 1e-6);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], kWidth);
  EXPECT_EQ(viewport[3], kHeight);
  GLfloat ambient[4];
  glGetLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
  // The light setting of 40 made before the frames must come out as an ambient level of 0.6.
  EXPECT_FLOAT_EQ(ambient[0], 0.6f);
  EXPECT_FLOAT_EQ(ambient[3], 1.0f);
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));  // off again at the end of every frame
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  gl.SavePng("scene_frame");
}

}  // namespace
