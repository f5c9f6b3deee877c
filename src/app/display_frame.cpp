// CDisplayFrame: its GL window and scene, its frame loop, and the few keys and mouse moves it
// answers itself.
#include "app/display_frame.h"

#include "app/aquarium_view.h"
#include "platform/app.h"
#include "platform/log.h"
#include "res/app_strings.h"
#include "res/resource_ids.h"

namespace {

constexpr uintptr_t kFrameTimer = 1;
constexpr uint32_t kFramePeriodMs = 1;  // the main view's pace

}  // namespace

CDisplayFrame::CDisplayFrame(CAquariumView& mainView) : m_mainView(mainView) {}

CDisplayFrame::~CDisplayFrame() { DestroyWindow(); }

bool CDisplayFrame::Open(const plat::Rect& display, int maxFps) {
  m_frameCap.SetMaxFps(maxFps);
  m_pace.SetMaxFps(maxFps);
  SetPlacement(plat::FrameMode::kFullScreen, display);
  if (!LoadFrame(res::kMainFrame, res::kAppName, plat::kStyleOverlappedWindow)) {
    plat::Log("no aquarium on the display at %d,%d: its GL window could not be made", display.left,
              display.top);
    return false;
  }
  return true;
}

bool CDisplayFrame::PreCreateWindow(plat::CreateStruct& cs) {
  if (!FrameWindow::PreCreateWindow(cs)) return false;
  cs.style &=
      ~(plat::kStyleCaption | plat::kStyleSysMenu | plat::kStyleMinimizeBox | plat::kStyleBorder);
  cs.wndClass = plat::WindowClass{};
  cs.wndClass.cursor = plat::CursorKind::kArrow;
  return true;
}

int CDisplayFrame::OnCreate(const plat::CreateStruct& cs) {
  if (FrameWindow::OnCreate(cs) == -1) return -1;
  m_pDC = std::make_unique<plat::GlDrawable>(*this);
  plat::PixelFormat want = kViewPixelFormat;
  want.samples = m_mainView.m_msaa.samples;
  const int format = m_pDC->ChoosePixelFormat(want);
  if (format == 0 || !m_pDC->SetPixelFormat(format) || !m_glContext.Create(*m_pDC)) return -1;
  m_glContext.MakeCurrent(*m_pDC);
  m_scene.BuildScene(ClientRect().Width(), ClientRect().Height(),
                     CAquariumScene::Role::kOtherDisplay);
  SetTimer(kFrameTimer, kFramePeriodMs);
  return 0;
}

void CDisplayFrame::OnSize(uint32_t type, int cx, int cy) {
  FrameWindow::OnSize(type, cx, cy);
  m_presenter.Invalidate();
  // The window manager may give the frame another size than its display's.
  if (cx > 0 && cy > 0 && (cx != m_scene.m_nViewWidth || cy != m_scene.m_nViewHeight))
    m_scene.Resize(cx, cy);
}

bool CDisplayFrame::OnEraseBkgnd() { return true; }  // the frame covers every pixel

void CDisplayFrame::OnPaint() {
  m_presenter.Invalidate();  // what covered the frame has left its own pixels there
  plat::App* app = plat::App::Current();
  RenderFrame(m_pace.StepsForFrame(app ? app->NowUs() : 0));
}

void CDisplayFrame::RenderFrame(int steps) {
  if (!m_pDC || !m_glContext.MakeCurrent(*m_pDC)) return;
  m_presenter.DrawFrame(m_scene, steps, m_bShowHelp, nullptr);
}

void CDisplayFrame::OnTimer(uintptr_t id) {
  plat::App* app = plat::App::Current();
  const int64_t now = app ? app->NowUs() : 0;
  if (id == kFrameTimer && m_frameCap.FrameDue(now)) RenderFrame(m_pace.StepsForFrame(now));
  FrameWindow::OnTimer(id);
  // As in the main view: ticks that came due while this frame was drawn are dropped, and the
  // next frame steps the scene once for each of them instead.
  if (app) {
    plat::Message stale;
    while (app->PeekMessage(&stale, this, plat::kMsgTimer, plat::kMsgTimer, true)) {
    }
  }
}

void CDisplayFrame::OnMouseMove(uint32_t flags, plat::Point pt) {
  g_nCursorIdle = 0;  // the main view's count hides and shows the one cursor
  FrameWindow::OnMouseMove(flags, pt);
}

bool CDisplayFrame::PreTranslateMessage(plat::Message& msg) {
  if (msg.message == plat::kMsgKeyDown && msg.wParam == plat::kKeyEscape) {
    plat::App::ExitProcess(0);
  }
  if (msg.message == plat::kMsgKeyDown && msg.wParam == plat::kKeyF1) {
    m_mainView.m_bShowHelp = !m_mainView.m_bShowHelp;
    return true;
  }
  return FrameWindow::PreTranslateMessage(msg);
}

void CDisplayFrame::OnClose() {
  // Closing any of the program's frames closes the program, as closing the main frame does.
  if (m_mainView.IsCreated()) m_mainView.TopLevel()->SendMessage(plat::kMsgClose);
}

void CDisplayFrame::OnDestroy() {
  KillTimer(kFrameTimer);
  if (m_pDC && m_glContext.MakeCurrent(*m_pDC)) m_scene.FreeScene();
  m_glContext.Delete();
  m_pDC.reset();
  FrameWindow::OnDestroy();
}
