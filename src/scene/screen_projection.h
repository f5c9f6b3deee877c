// ScreenProjection: where a point of the scene lands in the viewport, computed the way the
// frame's projection, camera and viewport place it, without GL.
#pragma once

#include "scene/scene_gl.h"

class ScreenProjection {
 public:
  // The view SetUpFrameView sets for a viewport of width x height pixels: its frustum, the
  // camera on the z axis at cameraZ - 2 looking toward -z with y up, the viewport at (0, 0).
  ScreenProjection(int width, int height, float cameraZ = kCameraZ);
  // Window coordinates (pixels, origin bottom left) of scene point (x, y, z); false when the
  // point is not in front of the near plane, where a perspective box would not hold it.
  bool ToWindow(double x, double y, double z, float& wx, float& wy) const;

 private:
  double eyeZ_;
  double halfWidth_, halfHeight_;  // pixels
  double scaleX_, scaleY_;         // 1 / the frustum's half extents at the near plane
};
