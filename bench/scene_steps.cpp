// SpreadFishCounts, DrawFloorFrame and SimulateFrame.
#include "scene_steps.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "app/aquarium_view.h"
#include "fish/population.h"
#include "platform/gl_context.h"
#include "scene/backdrop.h"
#include "scene/background.h"
#include "scene/scene_box.h"
#include "settings/settings.h"

void SpreadFishCounts(int fish) {
  if (fish < 0) fish = 0;
  if (fish > kMaxFish) fish = kMaxFish;
  for (int j = 0; j < kSpeciesCount; ++j)
    g_nFishCount[j] = fish / kSpeciesCount + (j < fish % kSpeciesCount ? 1 : 0);
}

namespace {

// The fixed-colour background quad in black, where the scene used to draw it. Drawn here
// rather than through the scene's own code so that the benchmark still builds against the
// sources of earlier revisions, which bench/pixel-check compares with.
void DrawBlackLayer(const SceneBox& box) {
  const float z = 3.0f * box.zFront;
  const float x0 = 2.0f * box.xMin, x1 = 2.0f * box.xMax;
  const float y0 = 3.0f * box.yMin, y1 = 3.0f * box.yMax;
  glShadeModel(GL_SMOOTH);
  glDisable(GL_TEXTURE_2D);
  glBegin(GL_QUADS);
  glNormal3f(0.0f, 0.0f, 1.0f);
  glColor3ub(0, 0, 0);
  glVertex3f(x0, y0, z);
  glVertex3f(x1, y0, z);
  glVertex3f(x1, y1, z);
  glVertex3f(x0, y1, z);
  glEnd();
  glColor3ub(255, 255, 255);
  glEnable(GL_TEXTURE_2D);
}

}  // namespace

void DrawFloorFrame(CAquariumView& view, bool blackLayer) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const SceneFrustum f = FrustumForViewport(view.m_nViewWidth, view.m_nViewHeight);
  glFrustum(f.left, f.right, f.bottom, f.top, 1.0, 1000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(0.0, 0.0, view.m_fCameraZ - 2.0, 0.0, 0.0, -500.0, 0.0, 1.0, 0.0);
  glViewport(0, 0, view.m_nViewWidth, view.m_nViewHeight);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const float k = static_cast<float>(100 - LIGHTQIANGDU) * 0.01f;
  const float light[4] = {k, k, k, 1.0f};
  glLightfv(GL_LIGHT1, GL_AMBIENT, light);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, light);
  glEnable(GL_LIGHTING);

  if (blackLayer) DrawBlackLayer(view.m_sceneBox);
  DrawBackgroundQuad(view.m_sceneBox);
  if (BACKGROUND == 0 && Show_Terra != 0) {
    glBindTexture(GL_TEXTURE_2D, view.m_texBackdrop);
    glPushMatrix();
    DrawBackdropSheet(view.m_net);
    glPopMatrix();
  }

  glDisable(GL_LIGHTING);
  glFinish();
  plat::GlContext::SwapCurrentBuffers();
}

void SimulateFrame(CAquariumView& view) {
  const int total = ComputeSpeciesRanges(g_nFishCount).total;
  for (int i = 0; i < total && i <= view.m_nWarmup && i < kMaxFish; ++i) {
    CFish& fish = view.m_fish[i];
    FishPose pose;
    fish.Animate(pose);
    fish.EasePitch();
    fish.Wander();
    fish.Move();
    fish.UpdateBox();
    KeepFishApart(view.m_fish, total, i);
  }
  for (CBubbleSystem& bubbles : view.m_bubbles) bubbles.Update();
}
