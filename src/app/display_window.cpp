// CDisplayWindow: its GL window and scene, its frame timer, and the few keys and mouse moves it
// answers itself.
#include "app/display_window.h"

#include "app/aquarium_view.h"
#include "platform/os/log.h"
#include "platform/toolkit/app.h"
#include "res/app_strings.h"
#include "res/resource_ids.h"

namespace {

constexpr uintptr_t kFrameTimer = 1;
constexpr uint32_t kFramePeriodMs = 1;  // the main view's pace

}  // namespace

CDisplayWindow::CDisplayWindow(CAquariumView& mainView) : m_mainView(mainView) {}

CDisplayWindow::~CDisplayWindow() { DestroyWindow(); }

bool CDisplayWindow::Open(const plat::Rect& display, int maxFps) {
  m_driver.SetMaxFps(maxFps);
  SetPlacement(plat::WindowMode::kFullScreen, display);
  if (!LoadWindow(res::kMainWindowIcon, res::kAppName, plat::kStyleOverlappedWindow)) {
    plat::Log("no aquarium on the display at %d,%d: its GL window could not be made", display.left,
              display.top);
    return false;
  }
  return true;
}

bool CDisplayWindow::PreCreateWindow(plat::CreateStruct& cs) {
  if (!TopWindow::PreCreateWindow(cs)) return false;
  cs.style &=
      ~(plat::kStyleCaption | plat::kStyleSysMenu | plat::kStyleMinimizeBox | plat::kStyleBorder);
  cs.wndClass = plat::WindowClass{};
  cs.wndClass.cursor = plat::CursorKind::kArrow;
  return true;
}

int CDisplayWindow::OnCreate(const plat::CreateStruct& cs) {
  if (TopWindow::OnCreate(cs) == -1) return -1;
  m_pDC = std::make_unique<plat::GlDrawable>(*this);
  plat::PixelFormat want = kViewPixelFormat;
  want.samples = m_mainView.m_msaa.samples;  // one choice for every display
  const int format = m_pDC->ChoosePixelFormat(want);
  if (format == 0 || !m_pDC->SetPixelFormat(format) || !m_glContext.Create(*m_pDC)) return -1;
  m_glContext.MakeCurrent(*m_pDC);
  m_driver.Build(ClientRect().Width(), ClientRect().Height(), SceneRole::kExtraDisplay);
  m_mainView.FollowSettings(&m_driver);
  SetTimer(kFrameTimer, kFramePeriodMs);
  return 0;
}

bool CDisplayWindow::MakeCurrent() { return m_pDC && m_glContext.MakeCurrent(*m_pDC); }

void CDisplayWindow::OnSize(uint32_t type, int cx, int cy) {
  TopWindow::OnSize(type, cx, cy);
  // The window manager may give the window another size than its display's.
  if (MakeCurrent()) m_driver.Resize(cx, cy);
}

bool CDisplayWindow::OnEraseBkgnd() { return true; }  // the frame covers every pixel

void CDisplayWindow::OnPaint() {
  plat::App* app = plat::App::Current();
  if (MakeCurrent()) m_driver.Paint(app ? app->NowUs() : 0);
}

void CDisplayWindow::OnTimer(uintptr_t id) {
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

void CDisplayWindow::OnMouseMove(uint32_t flags, plat::Point pt) {
  m_mainView.RestartCursorIdle();  // the main view's count hides and shows the one cursor
  TopWindow::OnMouseMove(flags, pt);
}

bool CDisplayWindow::PreTranslateMessage(plat::Message& msg) {
  if (msg.message == plat::kMsgKeyDown && msg.wParam == plat::kKeyEscape) {
    plat::App::ExitProcess(0);
  }
  if (msg.message == plat::kMsgKeyDown && msg.wParam == plat::kKeyF1) {
    m_mainView.ToggleHelp();
    return true;
  }
  return TopWindow::PreTranslateMessage(msg);
}

void CDisplayWindow::OnClose() {
  // Closing any of the program's windows closes the program, as closing the main window does.
  if (m_mainView.IsCreated()) m_mainView.TopLevel()->SendMessage(plat::kMsgClose);
}

void CDisplayWindow::OnDestroy() {
  m_mainView.StopFollowingSettings(&m_driver);
  KillTimer(kFrameTimer);
  if (MakeCurrent()) m_driver.Free();
  m_glContext.Delete();
  m_pDC.reset();
  TopWindow::OnDestroy();
}
