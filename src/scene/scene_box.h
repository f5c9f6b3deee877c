// The box of scene space that the background, backdrop, bubbles and fish are measured against,
// and the frame's fixed projection.
#pragma once

struct SceneBox {
  float xMin = 0, xMax = 0, yMax = 0, yMin = 0, zFront = 0;
};

// The box for a screen of width x height pixels (already widened).
SceneBox SceneBoxForScreen(int width, int height);

// The frame's frustum at the near plane (1): 0.4 on the shorter side, scaled on the longer.
struct SceneFrustum {
  double left, right, bottom, top;
};
SceneFrustum FrustumForViewport(int width, int height);
