// The coloured background quad behind everything else.
#pragma once
#include "scene/scene_box.h"

// Phase of the cycling colours, in radians as sine and cosine take it.
extern float g_fBackPhase;
// Set once the phase has been taken from LOCKBACK_ROT; it is never reloaded within a run.
extern bool g_bBackPhaseLoaded;

// Draws the quads of the background modes that are on, in their fixed order.
void DrawBackgroundQuad(const SceneBox& box);
