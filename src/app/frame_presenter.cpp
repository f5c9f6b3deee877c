// CFramePresenter: the frame's damage, the choice between a whole and a partial frame, and
// showing it.
#include "app/frame_presenter.h"

#include <GL/gl.h>

namespace {

// Each rectangle costs a scissored clear, a sheet and a copy to the window of its own.
constexpr int kMaxRects = 48;
// Past this share of the view a whole frame is cheaper than its pieces.
constexpr double kWholeFrameShare = 0.6;

}  // namespace

bool CFramePresenter::PlanRects(int age, int width, int height) {
  long area = 0;
  if (!m_grid.RectsForAge(age, kMaxRects, m_rects, area)) return false;
  m_nLastArea = area;
  return static_cast<double>(area) <= kWholeFrameShare * width * height;
}

void CFramePresenter::DrawFrame(CAquariumScene& scene, unsigned char& showHelp, int* cursorIdle) {
  if (!m_bAttached) {
    m_present.Attach();
    m_bAttached = true;
  }
  scene.StepScene(showHelp, cursorIdle);

  const CAquariumScene::WholeView view = scene.WholeViewNow();
  if (!m_bHaveView || view.width != m_lastView.width || view.height != m_lastView.height)
    m_grid.Reset(view.width, view.height);
  m_grid.BeginFrame(!m_bHaveView || view != m_lastView);
  m_lastView = view;
  m_bHaveView = true;
  scene.MarkDamage(m_grid);

  const int age = m_present.BackBufferAge();
  const bool whole = m_bWholeNext || m_bWholeOnly || age <= 0 || !PlanRects(age, view.width, view.height);
  m_bWholeNext = false;
  m_bLastWhole = whole;
  if (whole) {
    m_rects.clear();
    m_nLastArea = static_cast<long>(view.width) * view.height;
    scene.DrawScene();
    glFinish();
    m_present.ShowAll();
    return;
  }
  scene.DrawScene(CAquariumScene::kAllLayers, m_rects.data(), static_cast<int>(m_rects.size()));
  glFinish();
  m_boxes.clear();
  for (const DamageRect& r : m_rects) m_boxes.push_back({r.x, r.y, r.width, r.height});
  m_present.ShowParts(m_boxes.data(), static_cast<int>(m_boxes.size()));
}
