// Background colours: fixed, two-colour gradient and cycling, and the cycle's step.
#include "scene/background.h"

#include <GL/gl.h>

#include <cmath>

namespace {

constexpr float kPhaseStep = 0.2f;      // radians per frame
constexpr float kPhaseWrap = 10000.0f;  // keeps the float phase precise over long runs

struct Rgb {
  float r, g, b;
};

// Colour settings hold red in the low byte, then green, then blue.
void ColourFromSetting(int value) {
  const unsigned v = static_cast<unsigned>(value);
  glColor3ub(static_cast<GLubyte>(v & 0xFF), static_cast<GLubyte>((v >> 8) & 0xFF),
             static_cast<GLubyte>((v >> 16) & 0xFF));
}

// One quad far behind the fish, wide and tall enough to fill the view. The corner colours
// are set by `corner`(0..3) before each vertex: bottom-left, bottom-right, top-right,
// top-left.
template <typename CornerColour>
void DrawQuad(const SceneBox& box, CornerColour corner) {
  const float z = 3.0f * box.zFront;
  const float x0 = 2.0f * box.xMin, x1 = 2.0f * box.xMax;
  const float y0 = 3.0f * box.yMin, y1 = 3.0f * box.yMax;
  glShadeModel(GL_SMOOTH);
  glDisable(GL_TEXTURE_2D);
  glBegin(GL_QUADS);
  glNormal3f(0.0f, 0.0f, 1.0f);  // faces the camera, so the light level shows evenly
  corner(0);
  glVertex3f(x0, y0, z);
  corner(1);
  glVertex3f(x1, y0, z);
  corner(2);
  glVertex3f(x1, y1, z);
  corner(3);
  glVertex3f(x0, y1, z);
  glEnd();
  glColor3ub(255, 255, 255);
  glEnable(GL_TEXTURE_2D);
}

// The black fixed-colour quad alone, unfogged, gives exactly the pixels the clear left:
// colour material makes its ambient and diffuse black and it has no emission or specular, so it
// is black at every light level, and everything drawn after it with the depth test on lies in
// front of it (the fish and the sheet are nearer than 3 * zFront = -150; the bubbles are drawn
// without the test). On a large screen it is a whole layer of fill for nothing, so only its
// state changes are made. Fog (the first frame) would tint it, and a gradient or cycling quad
// that its depth would have hidden must stay hidden, so then it is drawn.
bool FixedQuadIsInvisible(const SceneSettings& s) {
  return (static_cast<unsigned>(s.BACKCOLOR) & 0xFFFFFFu) == 0 && s.BACK_MANJIANBIAN == 0 &&
         s.BACK_AUTOJIANBIAN == 0 && !glIsEnabled(GL_FOG);
}

void SkipQuad() {
  glShadeModel(GL_SMOOTH);
  glNormal3f(0.0f, 0.0f, 1.0f);
  glColor3ub(255, 255, 255);
  glEnable(GL_TEXTURE_2D);
}

}  // namespace

void StepBackgroundPhase(BackgroundPhase& phase, const SceneSettings& s) {
  if (s.BACK_AUTOJIANBIAN == 0) return;
  if (!phase.bLoaded) {
    phase.fPhase = s.LOCKBACK_ROT;
    phase.bLoaded = true;
  }
  if (s.CHECK_LOCKBACK == 0) {
    phase.fPhase += kPhaseStep;
    if (phase.fPhase >= kPhaseWrap) phase.fPhase = 0.0f;
  }
}

void DrawBackgroundQuad(const SceneBox& box, float phase, const SceneSettings& s) {
  if (s.BACK_GUDING != 0) {
    if (FixedQuadIsInvisible(s)) {
      SkipQuad();
    } else {
      DrawQuad(box, [&s](int) { ColourFromSetting(s.BACKCOLOR); });
    }
  }
  if (s.BACK_MANJIANBIAN != 0) {
    DrawQuad(box,
             [&s](int corner) { ColourFromSetting(corner < 2 ? s.BACK_COLOR2 : s.BACK_COLOR1); });
  }
  if (s.BACK_AUTOJIANBIAN != 0) {
    const float p = phase;
    const float a = p / 30.0f, b = p * 0.04f, c = p / 17.0f;
    const Rgb bottom{1.0f - std::cos(a), 1.0f - std::sin(b), 1.0f - std::cos(c)};
    const Rgb topRight{std::sin(a), std::cos(b), std::sin(c)};
    const Rgb topLeft{std::sin(a), 1.0f - std::cos(b), std::sin(c)};
    DrawQuad(box, [&](int corner) {
      const Rgb& k = corner < 2 ? bottom : corner == 2 ? topRight : topLeft;
      glColor3f(k.r, k.g, k.b);
    });
  }
}

void LeaveBackgroundQuadState(const SceneSettings& s) {
  // Every quad ends in the state the invisible one sets; with no mode on nothing is drawn.
  if (s.BACK_GUDING != 0 || s.BACK_MANJIANBIAN != 0 || s.BACK_AUTOJIANBIAN != 0) SkipQuad();
}
