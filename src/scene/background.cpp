// Background colours: fixed, two-colour gradient and cycling.
#include "scene/background.h"

float g_fBackPhase = 0.0f;

void DrawBackgroundQuad(const SceneBox&) {}
