// PartFrameDrawer: a frame drawn in rectangles only, with the view's covering layers put back
// from a copy where that leaves every pixel as drawing them would.
#pragma once

#include "scene/damage_rect.h"
#include "scene/redraw/backdrop_cache.h"
#include "scene/redraw/damage_marks.h"
#include "scene/redraw/whole_view.h"

class CAquariumScene;
class DamageGrid;

// Where the context allows it, the clear, background and sheet are not drawn in the rectangles
// but copied there from a cache of them (captured when the WholeView is not the one it was
// captured for), at the clear's depth. That leaves each pixel the same when the fish and the
// text the last Mark placed all lie nearer than the sheet's nearest point (then the sheet,
// drawn after them, hides nothing of them), but for the fish that may lie behind the sheet,
// over whose boxes the sheet is drawn again; otherwise the frame draws the layers in each
// rectangle.
class PartFrameDrawer {
 public:
  PartFrameDrawer() = default;
  PartFrameDrawer(const PartFrameDrawer&) = delete;
  PartFrameDrawer& operator=(const PartFrameDrawer&) = delete;

  // Marks in `grid` where the drawing of what the scene's last step left can put pixels
  // (MarkDamage), and keeps what the next Draw needs of it.
  void Mark(CAquariumScene& scene, DamageGrid& grid);
  // Draws the scene's frame in `rects` (rectCount of them, none overlapping another, holding
  // everything Mark marked since the buffer's frame); every pixel in them ends as a whole
  // frame would leave it.
  void Draw(CAquariumScene& scene, const DamageRect* rects, int rectCount);
  // Whether the next Draw, after this Mark, can put the layers back from the copy rather than
  // draw them in each rectangle (the copy taken first where it holds another WholeView).
  bool CopyServes(const CAquariumScene& scene);
  // Whether the last Draw put the backdrop layers back from the cache (the benchmark's figure).
  bool LastRestored() const { return m_bLastRestored; }
  // Deletes the cache's texture in the current context; for a context going away or a new one.
  void Release() {
    m_backdropCache.Release();
    m_bHaveLook = false;
  }

 private:
  // Copies the clear, background and sheet into the rectangles from the cache, filling it first
  // when it holds another WholeView; false when the frame must draw them itself.
  bool RestoreBackdrop(const CAquariumScene& scene, const DamageRect* rects, int rectCount);

  // What the help text's pixels follow besides the view.
  struct HelpTextLook {
    bool shown = false;
    float colour[4] = {};
    bool lit = false;
  };

  BackdropCache m_backdropCache;
  HelpTextLook m_lastLook;
  bool m_bHaveLook = false;
  WholeView m_cachedView{};
  FrameMarks m_marks;
  bool m_bLastRestored = false;
  bool m_bCaptured = false;  // this Draw drew the layers whole to take the copy
};
