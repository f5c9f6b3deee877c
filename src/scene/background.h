// The coloured background quad behind everything else.
#pragma once
#include "scene/scene_box.h"

extern float g_fBackPhase;

// Draws the quads of the background modes that are on, in their fixed order.
void DrawBackgroundQuad(const SceneBox& box);
