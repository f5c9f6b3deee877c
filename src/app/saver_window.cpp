// CSaverWindow: its GL window and saver scene, its frame timer, and the input that ends it.
#include "app/saver_window.h"

#include "app/aquarium_view.h"
#include "platform/os/log.h"
#include "platform/toolkit/app.h"
#include "res/app_strings.h"
#include "res/resource_ids.h"

namespace {

constexpr uintptr_t kFrameTimer = 1;
constexpr uint32_t kFramePeriodMs = 1;  // the program of its own's pace

bool IsButtonDown(uint32_t message) {
  return message == plat::kMsgLButtonDown || message == plat::kMsgLButtonDblClk ||
         message == plat::kMsgRButtonDown || message == plat::kMsgRButtonDblClk ||
         message == plat::kMsgMButtonDown;
}

}  // namespace

CSaverWindow::CSaverWindow(CSaverWake& wake) : m_wake(wake) {}

CSaverWindow::~CSaverWindow() { DestroyWindow(); }

bool CSaverWindow::Open(const plat::Rect& display, int samples, int maxFps) {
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

bool CSaverWindow::PreCreateWindow(plat::CreateStruct& cs) {
  if (!TopWindow::PreCreateWindow(cs)) return false;
  cs.style &=
      ~(plat::kStyleCaption | plat::kStyleSysMenu | plat::kStyleMinimizeBox | plat::kStyleBorder);
  cs.wndClass = plat::WindowClass{};
  cs.wndClass.cursor = plat::CursorKind::kNone;
  return true;
}

int CSaverWindow::OnCreate(const plat::CreateStruct& cs) {
  if (TopWindow::OnCreate(cs) == -1) return -1;
  m_pDC = std::make_unique<plat::GlDrawable>(*this);
  plat::PixelFormat want = kViewPixelFormat;
  want.samples = m_nSamples;
  const int format = m_pDC->ChoosePixelFormat(want);
  if (format == 0 || !m_pDC->SetPixelFormat(format) || !m_glContext.Create(*m_pDC)) return -1;
  m_glContext.MakeCurrent(*m_pDC);
  m_driver.Build(ClientRect().Width(), ClientRect().Height(), SceneRole::kSaver);
  SetTimer(kFrameTimer, kFramePeriodMs);
  return 0;
}

bool CSaverWindow::MakeCurrent() { return m_pDC && m_glContext.MakeCurrent(*m_pDC); }

void CSaverWindow::OnSize(uint32_t type, int cx, int cy) {
  TopWindow::OnSize(type, cx, cy);
  // The window manager or the compositor may give the window another size than its display's.
  if (MakeCurrent()) m_driver.Resize(cx, cy);
}

bool CSaverWindow::OnEraseBkgnd() { return true; }  // the frame covers every pixel

void CSaverWindow::OnPaint() {
  plat::App* app = plat::App::Current();
  if (MakeCurrent()) m_driver.Paint(app ? app->NowUs() : 0);
}

void CSaverWindow::OnTimer(uintptr_t id) {
  plat::App* app = plat::App::Current();
  if (id == kFrameTimer && MakeCurrent()) m_driver.Tick(app ? app->NowUs() : 0);
  TopWindow::OnTimer(id);
  // Ticks that came due while this frame was drawn are dropped; the next frame steps the scene
  // once for each of them instead.
  if (app) {
    plat::Message stale;
    while (app->PeekMessage(&stale, this, plat::kMsgTimer, plat::kMsgTimer, true)) {
    }
  }
}

bool CSaverWindow::PreTranslateMessage(plat::Message& msg) {
  bool wake = msg.message == plat::kMsgKeyDown || IsButtonDown(msg.message);
  if (msg.message == plat::kMsgMouseMove)
    wake = m_wake.PointerAt(ClientToScreen(plat::UnpackPoint(msg.lParam)));
  // Nothing to release that the process's end does not: the scene was drawn from memory and
  // the settings were only read.
  if (wake) plat::App::ExitProcess(0);
  return TopWindow::PreTranslateMessage(msg);
}

// Closing any of the windows (the window manager's close) ends the saver, as the user's hand
// does.
void CSaverWindow::OnClose() { plat::App::ExitProcess(0); }

void CSaverWindow::OnDestroy() {
  KillTimer(kFrameTimer);
  if (MakeCurrent()) m_driver.Free();
  m_glContext.Delete();
  m_pDC.reset();
  TopWindow::OnDestroy();
}
