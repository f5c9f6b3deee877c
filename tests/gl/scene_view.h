// The scene's GL state, light and fixed camera for tests that draw pieces of a frame.
#pragma once
#include <GL/gl.h>
#include <GL/glu.h>

// The start-up state: texturing, smooth shading, depth test, light 1 at full strength with
// colour material; then one frame's projection, camera, clear and light level (k = 1).
inline void SetUpSceneView(int width, int height) {
  glEnable(GL_TEXTURE_2D);
  glShadeModel(GL_SMOOTH);
  glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const GLfloat position[4] = {1000.0f, -1000.0f, 1000.0f, 1.0f};
  glLightfv(GL_LIGHT1, GL_AMBIENT, white);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT1, GL_POSITION, position);
  glEnable(GL_LIGHT1);
  glEnable(GL_COLOR_MATERIAL);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const double aspect = static_cast<double>(width) / height;
  if (width > height)
    glFrustum(-0.4 * aspect, 0.4 * aspect, -0.4, 0.4, 1.0, 1000.0);
  else
    glFrustum(-0.4, 0.4, -0.4 / aspect, 0.4 / aspect, 1.0, 1000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(0.0, 0.0, -7.0, 0.0, 0.0, -500.0, 0.0, 1.0, 0.0);
  glViewport(0, 0, width, height);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
