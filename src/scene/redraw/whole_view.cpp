// WholeView: its comparison, and the scene's for its next drawing.
#include "scene/redraw/whole_view.h"

#include <GL/gl.h>

#include "scene/aquarium_scene.h"

// Gathers the view size, camera, fog, background and backdrop values behind a drawing into one
// value, and compares two such values field by field. Floats are compared exactly, so any camera
// or phase step counts as a change. A new field must be both filled and compared here, or its
// changes go unnoticed.
bool WholeView::operator==(const WholeView& o) const {
  return width == o.width && height == o.height && cameraZ == o.cameraZ && fog == o.fog &&
         backFixed == o.backFixed && backColour == o.backColour && backGradient == o.backGradient &&
         backColour1 == o.backColour1 && backColour2 == o.backColour2 &&
         backCycling == o.backCycling && backPhase == o.backPhase &&
         backdropMode == o.backdropMode && showBackdrop == o.showBackdrop && light == o.light &&
         backdropTexture == o.backdropTexture && sheetPhase == o.sheetPhase;
}

WholeView WholeViewOf(const CAquariumScene& scene) {
  WholeView v;
  v.width = scene.m_nViewWidth;
  v.height = scene.m_nViewHeight;
  v.cameraZ = scene.m_fCameraZ;
  // Has to be read before the frame's bubble pass, since fog is off by then and a fogged first
  // frame would pass for an unfogged one.
  v.fog = glIsEnabled(GL_FOG) != GL_FALSE;
  const SceneSettings& s = scene.Settings();
  v.backFixed = s.BACK_GUDING;
  v.backColour = s.BACKCOLOR;
  v.backGradient = s.BACK_MANJIANBIAN;
  v.backColour1 = s.BACK_COLOR1;
  v.backColour2 = s.BACK_COLOR2;
  v.backCycling = s.BACK_AUTOJIANBIAN;
  v.backPhase = scene.m_backPhase.fPhase;
  v.backdropMode = s.BACKGROUND;
  v.showBackdrop = s.Show_Terra;
  v.light = s.LIGHTQIANGDU;
  v.backdropTexture = scene.m_texBackdrop;
  v.sheetPhase = scene.m_sheetPhase.fPhase;
  return v;
}
