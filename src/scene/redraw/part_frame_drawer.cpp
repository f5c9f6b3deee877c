// PartFrameDrawer: the marks, the choice between the copy and the layers, and the frame's
// drawing in its rectangles.
#include "scene/redraw/part_frame_drawer.h"

#include <GL/gl.h>

#include <cstring>

#include "scene/aquarium_scene.h"

void PartFrameDrawer::Mark(CAquariumScene& scene, DamageGrid& grid) {
  // The help text is drawn unlit in the colour the frame before left current (nothing between
  // here and the text changes it), so it looks as it did while that and its being shown do.
  HelpTextLook look;
  look.shown = scene.m_bHelpShown;
  glGetFloatv(GL_CURRENT_COLOR, look.colour);
  look.lit = glIsEnabled(GL_LIGHTING) == GL_TRUE;
  const bool changed = !m_bHaveLook || look.lit || look.shown != m_lastLook.shown ||
                       std::memcmp(look.colour, m_lastLook.colour, sizeof look.colour) != 0;
  m_lastLook = look;
  m_bHaveLook = true;
  MarkDamage(scene, grid, m_marks, changed);
}

void PartFrameDrawer::Draw(CAquariumScene& scene, const DamageRect* rects, int rectCount) {
  // Filling the cache draws the layers in the frame's camera.
  scene.SetUpCamera();
  m_bCaptured = false;
  m_bLastRestored = RestoreBackdrop(scene, rects, rectCount);
  // The glyphs of a text that looks as it did are kept where no rectangle meets them; but a
  // frame that took the copy drew the layers over the whole buffer, and draws every one again.
  HelpTextGlyphs help = kAllHelpGlyphs;
  if (!m_marks.helpMarked && !m_bCaptured) {
    for (int n = 0; n < kHelpLineCount; ++n) {
      help.line[n] = 0;
      for (int k = 0; k < m_marks.helpGlyphCount[n]; ++k) {
        for (int i = 0; i < rectCount; ++i) {
          if (Meet(m_marks.helpGlyphBoxes[n][k], rects[i])) {
            help.line[n] |= uint64_t{1} << k;
            break;
          }
        }
      }
    }
  }
  const CAquariumScene::PartFrame part{
      rects, rectCount, m_bLastRestored, m_marks.deepBoxes, m_marks.deepBoxCount, help};
  scene.DrawScene(CAquariumScene::kAllLayers, &part);
}

bool PartFrameDrawer::CopyServes(const CAquariumScene& scene) {
  // Fogged frames are the first only, and each differs from the next.
  if (WholeViewOf(scene).fog || !m_backdropCache.Usable()) return false;
  // The restored pixels lie at the far plane: what the frame draws must lie in front of every
  // layer for its depth test to end as it would against the layers themselves, but for the
  // fish that the sheet is drawn over again (the marks' deep boxes).
  return m_marks.step == scene.Steps() && m_marks.minZ > scene.NearestLayerZ() + kDepthMargin;
}

bool PartFrameDrawer::RestoreBackdrop(const CAquariumScene& scene, const DamageRect* rects,
                                      int rectCount) {
  if (!CopyServes(scene)) return false;
  const WholeView view = WholeViewOf(scene);
  if (m_backdropCache.Holds(view.width, view.height) && view == m_cachedView)
    return m_backdropCache.Restore(rects, rectCount);
  // The layers drawn whole, as the frame would draw them, then kept. Outside the rectangles
  // the buffer then holds them alone, which is this frame there once the help text is drawn
  // whole again: everything else the frame draws lies inside. The state they change is put back,
  // for the text that comes next is drawn unlit in the current colour.
  glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_TEXTURE_BIT);
  m_bCaptured = true;
  scene.DrawViewLayers();
  glPopAttrib();
  if (m_backdropCache.Capture(view.width, view.height)) m_cachedView = view;
  return true;
}
