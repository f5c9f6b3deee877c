// CFramePresenter: draws the frames of a scene into a view's GL drawable, redrawing only what can
// have changed since the back buffer was drawn, and shows them.
#pragma once
#include <vector>

#include "platform/gl/gl_present.h"
#include "scene/aquarium_scene.h"
#include "scene/redraw/damage_grid.h"
#include "scene/redraw/part_frame_drawer.h"
#include "scene/redraw/whole_view.h"

// Any view with a GL drawable and a scene draws its frames through one of these (the scene
// driver's), with its context current. A frame redraws the tiles where the fish, bubbles and help
// text are now and where they were in the frames since the back buffer was drawn, and shows only
// those; every pixel ends as a whole frame would leave it. A frame is drawn whole when the buffer's
// age is unknown, in the first frames, when the whole picture changed (fog, the cycling background,
// a resize, another light), after Invalidate, and when the damage is so large that the whole
// frame costs less.
class CFramePresenter {
 public:
  // One frame: the drawing of what the scene's last step left, glFinish, and showing it.
  void DrawFrame(CAquariumScene& scene);
  // The next frame is drawn and shown whole: the window was exposed (a menu, dialog or box
  // closed over it) or its drawable changed.
  void Invalidate() { m_bWholeNext = true; }
  // The drawable is `width` x `height` pixels, for a window whose size SDL does not follow (a
  // daemon's window): the first frame at a new size is swapped, which gives the back buffer it.
  void UseDrawableSize(int width, int height) { m_present.UseDrawableSize(width, height); }
  // Every frame whole, as frames were always drawn (the benchmark measures both in one run).
  void SetWholeFramesOnly(bool whole) { m_bWholeOnly = whole; }
  // For a host that shows the frames itself (the Wayland host): none is shown here, and each is
  // drawn into a buffer whose pixels are as old as the host says before it (0: unknown, so
  // drawn whole). After the frame, ChangedBoxes says what it changed.
  void LeaveShowingToHost() { m_bHostShows = true; }
  void UseHostBufferAge(int age) { m_nHostAge = age; }
  const std::vector<plat::GlPresent::Box>& ChangedBoxes() const { return m_boxes; }
  // Deletes what it keeps in the current GL context; for a context going away or a new one.
  void Release() { m_partFrames.Release(); }

  // What the last frame did, for the benchmark's report.
  bool LastFrameWhole() const { return m_bLastWhole; }
  // Whether the last frame, drawn in parts, put the backdrop layers back from the copy.
  bool LastFrameRestored() const { return !m_bLastWhole && m_partFrames.LastRestored(); }
  long LastDamageArea() const { return m_nLastArea; }
  // The pixels of the tiles the last frame's damage marked (what its rectangles had to cover at
  // the least); the whole view for a frame drawn whole.
  long LastMarkedArea() const { return m_nLastMarked; }
  int LastRectCount() const { return static_cast<int>(m_rects.size()); }
  const char* ShowMethod() const { return m_present.Method(); }

 private:
  // Whether the last frame's damage can be drawn in rectangles rather than whole.
  bool PlanRects(CAquariumScene& scene, int age, int width, int height);

  plat::GlPresent m_present;
  bool m_bAttached = false;
  DamageGrid m_grid;
  PartFrameDrawer m_partFrames;
  WholeView m_lastView{};
  bool m_bHaveView = false;
  bool m_bWholeNext = true;
  bool m_bWholeOnly = false;
  bool m_bHostShows = false;
  int m_nHostAge = 0;
  bool m_bLastWhole = true;
  long m_nLastArea = 0;
  long m_nLastMarked = 0;
  std::vector<DamageRect> m_rects;
  std::vector<plat::GlPresent::Box> m_boxes;
};
