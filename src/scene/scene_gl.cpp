// SetUpSceneGl, SetUpFirstFrameFog, SetUpFrameView (and its camera alone) and SetLightLevel.
#include "scene/scene_gl.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "scene/scene_box.h"

namespace {

// Light 1 at start-up; each frame rewrites the colour of ambient and diffuse, alpha stays 1.
const float kFullLight[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const float kLightPosition[4] = {1000.0f, -1000.0f, 1000.0f, 1.0f};
const float kFogColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr double kNear = 1.0, kFar = 1000.0;

}  // namespace

void SetUpSceneGl() {
  glEnable(GL_TEXTURE_2D);
  glShadeModel(GL_SMOOTH);
  glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  // Under the identity, so the light stays fixed in eye space whatever the camera does.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glLightfv(GL_LIGHT1, GL_AMBIENT, kFullLight);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, kFullLight);
  glLightfv(GL_LIGHT1, GL_POSITION, kLightPosition);
  glEnable(GL_LIGHT1);
  glEnable(GL_COLOR_MATERIAL);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glEnable(GL_BLEND);
}

void SetUpFirstFrameFog() {
  // Nothing turns it on again: only the first frame's background, fish and backdrop are
  // fogged.
  glFogi(GL_FOG_MODE, GL_EXP);
  glFogfv(GL_FOG_COLOR, kFogColour);
  glFogf(GL_FOG_DENSITY, 0.5f);
  glHint(GL_FOG_HINT, GL_DONT_CARE);
  glFogf(GL_FOG_START, -10.0f);
  glFogf(GL_FOG_END, 100.0f);
  glEnable(GL_FOG);
}

void SetUpFrameView(int width, int height, float cameraZ) {
  SetUpFrameCamera(width, height, cameraZ);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SetUpFrameCamera(int width, int height, float cameraZ) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const SceneFrustum f = FrustumForViewport(width, height);
  glFrustum(f.left, f.right, f.bottom, f.top, kNear, kFar);

  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(0.0, 0.0, cameraZ - 2.0, 0.0, 0.0, -500.0, 0.0, 1.0, 0.0);

  glViewport(0, 0, width, height);
}

void SetLightLevel(int lightqiangdu) {
  const float k = static_cast<float>(100 - lightqiangdu) * 0.01f;
  const float light[4] = {k, k, k, 1.0f};
  glLightfv(GL_LIGHT1, GL_AMBIENT, light);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, light);
  glEnable(GL_LIGHTING);
}
