// PartFrameDrawer: the marks, the choice between the copy and the layers, and the frame's
// drawing in its rectangles.
#include "scene/redraw/part_frame_drawer.h"

#include <GL/gl.h>

#include "scene/aquarium_scene.h"

void PartFrameDrawer::Mark(CAquariumScene& scene, DamageGrid& grid) {
  MarkDamage(scene, grid, m_marks);
}

void PartFrameDrawer::Draw(CAquariumScene& scene, const DamageRect* rects, int rectCount) {
  // Filling the cache draws the layers in the frame's camera.
  scene.SetUpCamera();
  m_bLastRestored = RestoreBackdrop(scene, rects, rectCount);
  const CAquariumScene::PartFrame part{rects, rectCount, m_bLastRestored, m_marks.deepBoxes,
                                       m_marks.deepBoxCount};
  scene.DrawScene(CAquariumScene::kAllLayers, &part);
}

bool PartFrameDrawer::RestoreBackdrop(const CAquariumScene& scene, const DamageRect* rects,
                                      int rectCount) {
  const WholeView view = WholeViewOf(scene);
  // Fogged frames are the first only, and each differs from the next.
  if (view.fog || !m_backdropCache.Usable()) return false;
  // The restored pixels lie at the far plane: what the frame draws must lie in front of every
  // layer for its depth test to end as it would against the layers themselves, but for the
  // fish that the sheet is drawn over again (the marks' deep boxes).
  if (m_marks.step != scene.Steps() || !(m_marks.minZ > scene.NearestLayerZ() + kDepthMargin))
    return false;
  if (m_backdropCache.Holds(view.width, view.height) && view == m_cachedView)
    return m_backdropCache.Restore(rects, rectCount);
  // The layers drawn whole, as the frame would draw them, then kept. Outside the rectangles
  // the buffer then holds them alone, which is this frame there: everything else the frame
  // draws lies inside. The state they change is put back, for the text that comes next is
  // drawn unlit in the current colour.
  glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_TEXTURE_BIT);
  scene.DrawViewLayers();
  glPopAttrib();
  if (m_backdropCache.Capture(view.width, view.height)) m_cachedView = view;
  return true;
}
