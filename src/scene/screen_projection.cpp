// ScreenProjection: the frame's frustum and camera applied to a point on the CPU.
#include "scene/screen_projection.h"

#include "scene/scene_box.h"

namespace {

constexpr double kNear = 1.0;  // as SetUpFrameView's frustum

}  // namespace

ScreenProjection::ScreenProjection(int width, int height, float cameraZ)
    : eyeZ_(static_cast<double>(cameraZ) - 2.0),
      halfWidth_(0.5 * (width > 0 ? width : 1)),
      halfHeight_(0.5 * (height > 0 ? height : 1)) {
  const SceneFrustum f = FrustumForViewport(width, height);
  scaleX_ = 2.0 * kNear / (f.right - f.left);
  scaleY_ = 2.0 * kNear / (f.top - f.bottom);
}

bool ScreenProjection::ToWindow(double x, double y, double z, float& wx, float& wy) const {
  // The camera looks down -z, so eye space is the scene moved by the eye's depth; the frustum is
  // symmetric, so the clip w is the distance in front of the eye.
  const double depth = eyeZ_ - z;
  if (!(depth >= kNear)) return false;
  wx = static_cast<float>((x * scaleX_ / depth + 1.0) * halfWidth_);
  wy = static_cast<float>((y * scaleY_ / depth + 1.0) * halfHeight_);
  return true;
}
