// The scene box for a screen's size and the frame's frustum for a viewport's.
#include "scene/scene_box.h"

#include <cmath>

#include "scene/backdrop.h"

namespace {

struct ScreenHalfWidth {
  int width, height, halfWidth;
};
// The screens the scene was laid out for.
const ScreenHalfWidth kScreenTable[] = {
    {800, 600, 29},  {1024, 768, 29}, {1280, 960, 29},  {1280, 1024, 29},
    {1440, 900, 35}, {1600, 900, 38}, {1680, 1050, 34},
};

}  // namespace

SceneBox SceneBoxForScreen(int width, int height) {
  int halfWidth = 0;
  int halfHeight = 21;
  bool listed = false;
  for (const ScreenHalfWidth& s : kScreenTable) {
    if (s.width == width && s.height == height) {
      halfWidth = s.halfWidth;
      listed = true;
    }
  }
  if (!listed) {
    // Other screens keep the look of the listed ones, where the backdrop sheet covers the
    // view: the frustum holds 0.4 on the shorter side, so at the sheet's depth (83 units in
    // front of the camera) a landscape view is 0.4 * 83 * aspect wide on each side, and the
    // half-width is chosen so the widened box reaches that edge (29 at 4:3, 34 at 16:10, 40
    // at 16:9, as wide as the sheet is made for the listed 1600 x 900), never below the 29 of the
    // squarer screens. A portrait screen sees 0.4 * 83 * height / width above and below the
    // middle instead: the width stays 29, and the box grows just tall enough that the sheet,
    // whose rows stretch with the box's height, reaches that far with its bottom row too
    // (26 at 3:4, 35 at 9:16).
    const double aspect =
        (width > 0 && height > 0) ? static_cast<double>(width) / height : 4.0 / 3.0;
    const double sheetDistance = 83.0;  // camera at z = -7, sheet at z = -90
    if (aspect >= 1.0) {
      const double edge = 0.4 * sheetDistance * aspect - 20.0;
      halfWidth = static_cast<int>(std::ceil(edge - 1e-9));
      if (halfWidth < 29) halfWidth = 29;
    } else {
      halfWidth = 29;
      const double reach = 0.4 * sheetDistance / aspect;
      const double boxHalfHeight = reach / kSheetBottomRowBelowMiddle * kSheetLaidOutHalfHeight;
      halfHeight = static_cast<int>(std::ceil(boxHalfHeight - 4.0 - 1e-9));
      if (halfHeight < 21) halfHeight = 21;
    }
  }
  SceneBox box;
  box.xMin = static_cast<float>(-halfWidth) - 20.0f;
  box.xMax = static_cast<float>(halfWidth) + 20.0f;
  box.yMax = static_cast<float>(halfHeight) + 4.0f;
  box.yMin = static_cast<float>(-halfHeight) - 4.0f;
  box.zFront = -50.0f;
  return box;
}

SceneFrustum FrustumForViewport(int width, int height) {
  const double w = width > 0 ? width : 1;
  const double h = height > 0 ? height : 1;
  if (w > h) return {-0.4 * w / h, 0.4 * w / h, -0.4, 0.4};
  return {-0.4, 0.4, -0.4 * h / w, 0.4 * h / w};
}
