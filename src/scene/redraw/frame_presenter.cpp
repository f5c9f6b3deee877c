// CFramePresenter: the frame's damage, the choice between a whole and a partial frame, and
// showing it.
#include "scene/redraw/frame_presenter.h"

#include <GL/gl.h>

#include "scene/redraw/show_boxes.h"

namespace {

// Each rectangle drawn with its own layers costs a scissored clear and sheet, about as much as
// redrawing this many pixels of them on llvmpipe (30 us against 9 ns a pixel, two threads); past
// kMaxRects the grid's coarser cells cost less.
constexpr double kRectCostPixels = 3000.0;
constexpr int kMaxRects = 160;
// Put back from the backdrop's copy, a rectangle is one more quad of a single draw and a little
// of the showing: finer rectangles cost less than the pixels they spare.
constexpr double kCopiedRectCostPixels = 300.0;
constexpr int kMaxCopiedRects = 400;
// A frame in parts costs its pixels and its rectangles; past this share of the view's pixels
// the whole frame costs less.
constexpr double kWholeFrameShare = 0.8;

}  // namespace

bool CFramePresenter::PlanRects(CAquariumScene& scene, int age, int width, int height) {
  const bool copied = m_partFrames.CopyServes(scene);
  long area = 0;
  if (!m_grid.RectsForAge(age, copied ? kMaxCopiedRects : kMaxRects, m_rects, area)) return false;
  m_nLastArea = area;
  m_nLastMarked = m_grid.MarkedArea();
  const double rectCost = copied ? kCopiedRectCostPixels : kRectCostPixels;
  const double cost = static_cast<double>(area) + rectCost * static_cast<double>(m_rects.size());
  return cost <= kWholeFrameShare * width * height;
}

void CFramePresenter::DrawFrame(CAquariumScene& scene) {
  if (!m_bAttached && !m_bHostShows) {
    m_present.Attach();
    m_bAttached = true;
  }
  // Only the drawings count: what the steps since the last one moved is where it was drawn.
  const WholeView view = WholeViewOf(scene);
  if (!m_bHaveView || view.width != m_lastView.width || view.height != m_lastView.height)
    m_grid.Reset(view.width, view.height);
  m_grid.BeginFrame(!m_bHaveView || view != m_lastView);
  m_lastView = view;
  m_bHaveView = true;
  m_partFrames.Mark(scene, m_grid);

  const int age = m_bHostShows ? m_nHostAge : m_present.BackBufferAge();
  const bool whole =
      m_bWholeNext || m_bWholeOnly || age <= 0 || !PlanRects(scene, age, view.width, view.height);
  m_bWholeNext = false;
  m_bLastWhole = whole;
  if (whole) {
    m_rects.clear();
    m_nLastArea = static_cast<long>(view.width) * view.height;
    m_nLastMarked = m_nLastArea;
    scene.DrawScene();
    m_boxes.assign(1, {0, 0, view.width, view.height});
    if (m_bHostShows) return;
    glFinish();
    m_present.ShowAll();
    return;
  }
  m_partFrames.Draw(scene, m_rects.data(), static_cast<int>(m_rects.size()));
  if (m_bHostShows) {
    m_boxes.clear();
    for (const DamageRect& r : m_rects) m_boxes.push_back({r.x, r.y, r.width, r.height});
    return;
  }
  PlanShowBoxes(m_rects, view.height, m_boxes);
  glFinish();
  m_present.ShowParts(m_boxes.data(), static_cast<int>(m_boxes.size()));
}
