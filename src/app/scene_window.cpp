// CSceneWindow: its GL window and scene, and its frame timer.
#include "app/scene_window.h"

#include "app/aquarium_view.h"
#include "platform/os/log.h"
#include "platform/toolkit/app.h"
#include "res/app_strings.h"
#include "res/resource_ids.h"

namespace {

constexpr uintptr_t kFrameTimer = 1;
constexpr uint32_t kFramePeriodMs = 1;  // the main view's pace

}  // namespace

CSceneWindow::CSceneWindow(SceneRole role, plat::CursorKind cursor)
    : m_role(role), m_cursor(cursor) {}

CSceneWindow::~CSceneWindow() { DestroyWindow(); }

bool CSceneWindow::Open(const plat::Rect& display, int samples, int maxFps) {
  m_nSamples = samples;
  m_driver.SetMaxFps(maxFps);
  SetPlacement(plat::WindowMode::kFullScreen, display);
  if (!LoadWindow(res::kMainWindowIcon, res::kAppName, plat::kStyleOverlappedWindow)) {
    plat::Log("no aquarium on the display at %d,%d: its GL window could not be made", display.left,
              display.top);
    return false;
  }
  return true;
}

bool CSceneWindow::PreCreateWindow(plat::CreateStruct& cs) {
  if (!TopWindow::PreCreateWindow(cs)) return false;
  cs.style &=
      ~(plat::kStyleCaption | plat::kStyleSysMenu | plat::kStyleMinimizeBox | plat::kStyleBorder);
  cs.wndClass = plat::WindowClass{};
  cs.wndClass.cursor = m_cursor;
  return true;
}

int CSceneWindow::OnCreate(const plat::CreateStruct& cs) {
  if (TopWindow::OnCreate(cs) == -1) return -1;
  m_pDC = std::make_unique<plat::GlDrawable>(*this);
  plat::PixelFormat want = kViewPixelFormat;
  want.samples = m_nSamples;  // one choice for every display
  const int format = m_pDC->ChoosePixelFormat(want);
  if (format == 0 || !m_pDC->SetPixelFormat(format) || !m_glContext.Create(*m_pDC)) return -1;
  m_glContext.MakeCurrent(*m_pDC);
  m_driver.Build(ClientRect().Width(), ClientRect().Height(), m_role);
  SetTimer(kFrameTimer, kFramePeriodMs);
  return 0;
}

bool CSceneWindow::MakeCurrent() { return m_pDC && m_glContext.MakeCurrent(*m_pDC); }

void CSceneWindow::OnSize(uint32_t type, int cx, int cy) {
  TopWindow::OnSize(type, cx, cy);
  // The window manager or the compositor may give the window another size than its display's.
  if (MakeCurrent()) m_driver.Resize(cx, cy);
}

bool CSceneWindow::OnEraseBkgnd() { return true; }  // the frame covers every pixel

void CSceneWindow::OnPaint() {
  plat::App* app = plat::App::Current();
  if (MakeCurrent()) m_driver.Paint(app ? app->NowUs() : 0);
}

void CSceneWindow::OnTimer(uintptr_t id) {
  plat::App* app = plat::App::Current();
  if (id == kFrameTimer && MakeCurrent()) m_driver.Tick(app ? app->NowUs() : 0);
  TopWindow::OnTimer(id);
  // As in the main view: ticks that came due while this frame was drawn are dropped, and the
  // next frame steps the scene once for each of them instead.
  if (app) {
    plat::Message stale;
    while (app->PeekMessage(&stale, this, plat::kMsgTimer, plat::kMsgTimer, true)) {
    }
  }
}

void CSceneWindow::OnDestroy() {
  KillTimer(kFrameTimer);
  if (MakeCurrent()) m_driver.Free();
  m_glContext.Delete();
  m_pDC.reset();
  TopWindow::OnDestroy();
}
