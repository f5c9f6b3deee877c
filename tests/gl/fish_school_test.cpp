// Fifty fish swimming for a long while through the frame's fish pass: they stay in the
// tank, keep their speeds, headings and pitches in range, and the last frame is saved.
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "fish/fish.h"
#include "fish/population.h"
#include "offscreen_gl.h"
#include "scene/fish_pass.h"

namespace {

TEST(FishSchool, FiftyFishStayInTheTankForThousandsOfFrames) {
  OffscreenGl gl(1000, 400);
  ASSERT_TRUE(gl.ok());
  static CFish fish[kMaxFish];
  static FishPassFrame kept;
  PlaceFishSlots(fish, -25, 25);  // the box of a 1024 x 768 screen
  for (int32_t& c : g_nFishCount) c = 5;

  glViewport(0, 0, gl.width(), gl.height());
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-1.0, 1.0, -0.4, 0.4, 1, 1000);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const GLfloat level[4] = {1, 1, 1, 1}, position[4] = {1000, -1000, 1000, 1};
  glLightfv(GL_LIGHT1, GL_AMBIENT, level);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, level);
  glLightfv(GL_LIGHT1, GL_POSITION, position);
  glEnable(GL_LIGHT1);
  glEnable(GL_LIGHTING);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_DEPTH_TEST);
  glColor4f(0.9f, 0.55f, 0.2f, 1);
  const GLuint noTextures[12] = {};

  // Most frames with every face culled: the fish swim, the rasteriser rests.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT_AND_BACK);
  int warmup = 0;
  bool everCrowded = false;
  for (int frame = 0; frame < 1500; ++frame) {
    if (frame == 1499) glDisable(GL_CULL_FACE);
    warmup = std::min(warmup + 1, 50);
    glClearColor(0.05f, 0.1f, 0.2f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    gluLookAt(0, 0, -7, 0, 0, -500, 0, 1, 0);
    StepFishPass(fish, g_nFishCount, warmup, kept);
    DrawFishPass(fish, noTextures, kept);
    for (int i = 0; i <= warmup && i < kMaxFish; ++i) {  // the fish drawn so far
      const CFish& f = fish[i];
      everCrowded |= f.m_bCrowded;
      ASSERT_GE(f.m_vPos[1], f.m_fMinY);
      ASSERT_LE(f.m_vPos[1], f.m_fMaxY);
      // Past an x or z limit a fish whose target already points back inside swims on
      // until its heading has come round: a half turn takes 270 frames, so at 0.15 per
      // frame it gets at most about 26 units out before it comes back.
      ASSERT_GE(f.m_vPos[0], f.m_fMinX - 26);
      ASSERT_LE(f.m_vPos[0], f.m_fMaxX + 26);
      ASSERT_GE(f.m_vPos[2], f.m_fMinZ - 26);
      ASSERT_LE(f.m_vPos[2], f.m_fMaxZ + 26);
      ASSERT_GE(f.m_fSpeed, 0.05f);
      ASSERT_LE(f.m_fSpeed, 0.15f);
      ASSERT_LE(std::fabs(f.m_fTargetHeading), 360);
      ASSERT_LE(std::fabs(f.m_fHeading), 360);
      ASSERT_LE(std::fabs(f.m_fTargetPitch), 45);
    }
  }
  gl.SavePng("fish_school");
  EXPECT_TRUE(everCrowded);  // the separation pass had work to do
  std::memset(g_nFishCount, 0, sizeof g_nFishCount);
}

}  // namespace
