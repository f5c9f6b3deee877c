// The box of scene space that the background, backdrop, bubbles and fish are measured against.
#pragma once

struct SceneBox {
  float xMin = 0, xMax = 0, yMax = 0, yMin = 0, zFront = 0;
};

// The box for a screen of width x height pixels (already widened).
SceneBox SceneBoxForScreen(int width, int height);
