// The scene's own GL state and one frame's view of it, for tests that draw pieces of a frame.
#pragma once
#include "scene/scene_gl.h"

// What the scene's build sets (texturing, smooth shading, depth test, light 1 at full strength
// with colour material), then what a frame sets before its pieces: projection, camera,
// viewport and the clear.
inline void SetUpSceneView(int width, int height) {
  SetUpSceneGl();
  SetUpFrameView(width, height);
}
