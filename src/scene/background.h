// The coloured background quad behind everything else.
#pragma once
#include "scene/scene_box.h"
#include "settings/scene_settings.h"

// Phase of the cycling colours, in radians as sine and cosine take it.
struct BackgroundPhase {
  float fPhase = 0.0f;
  bool bLoaded = false;  // taken from LOCKBACK_ROT; it is never reloaded within a run
};

// One frame's step of the cycling colours while BACK_AUTOJIANBIAN is on: the phase starts at
// LOCKBACK_ROT the first time, then advances by 0.2 a frame unless CHECK_LOCKBACK holds it.
void StepBackgroundPhase(BackgroundPhase& phase, const SceneSettings& settings);
// Draws the quads of the background modes that `settings` turn on, in their fixed order; the
// cycling colours are those of `phase`.
void DrawBackgroundQuad(const SceneBox& box, float phase, const SceneSettings& settings);
// The GL state DrawBackgroundQuad leaves, set without drawing (for a frame whose background
// pixels are restored from a copy).
void LeaveBackgroundQuadState(const SceneSettings& settings);
