// Captures what a fish draws through GL_FEEDBACK in an orthographic box where window
// coordinates map straight back to scene coordinates.
#pragma once
#include <GL/gl.h>

#include <vector>

// One vertex of a fed-back triangle, in scene coordinates, with its lit colour and its
// texture coordinate.
struct FedVertex {
  float x, y, z;
  float rgba[4];
  float s, t;
};
using FedTriangle = std::vector<FedVertex>;

// Sets a 200 x 200 viewport over the scene cube -100..100 with identity model-view.
inline void SetUpFeedbackView() {
  glViewport(0, 0, 200, 200);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-100, 100, -100, 100, -100, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// Runs `draw` in feedback mode and returns the polygons it produced.
template <class Draw>
std::vector<FedTriangle> CaptureFeedback(Draw draw) {
  static std::vector<GLfloat> buffer(1 << 20);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const int n = glRenderMode(GL_RENDER);
  std::vector<FedTriangle> out;
  for (int i = 0; i < n;) {
    const int token = static_cast<int>(buffer[i++]);
    if (token == GL_POLYGON_TOKEN) {
      const int count = static_cast<int>(buffer[i++]);
      FedTriangle poly;
      for (int v = 0; v < count; ++v, i += 11) {
        const GLfloat* f = &buffer[i];
        FedVertex fv{f[0] - 100,   f[1] - 100,  100 * (1 - 2 * f[2]), {f[3], f[4], f[5], f[6]},
                     f[7] / f[10], f[8] / f[10]};
        poly.push_back(fv);
      }
      out.push_back(poly);
    } else if (token == GL_PASS_THROUGH_TOKEN) {
      ++i;
    } else {
      break;  // points and lines are never drawn by a fish
    }
  }
  return out;
}
