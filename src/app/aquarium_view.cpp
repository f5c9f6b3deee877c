// CAquariumView: its window class, pixel format and GL context, the scene's set-up and frame,
// and the handlers of size, erase, paint, timer and destroy that run the frame loop.
#include "app/aquarium_view.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdlib>
#include <new>
#include <string>

#include "audio/ambient_sound.h"
#include "dialogs/custom_background_dlg.h"
#include "dialogs/custom_music_dlg.h"
#include "platform/app.h"
#include "platform/gl_renderer_probe.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/screen.h"
#include "res/app_strings.h"
#include "settings/settings.h"

int g_nCursorIdle = 0;

namespace {

constexpr uintptr_t kFrameTimer = 1;
constexpr uint32_t kFramePeriodMs = 1;  // as fast as the system tick allows

}  // namespace

void ReportGlErrors() {
#ifdef QUILLFIN_GL_CHECKS
  static unsigned long s_frame = 0;
  ++s_frame;
  for (int i = 0; i < 8; ++i) {  // a lost context may report forever
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) break;
    plat::Log("GL error 0x%04x after frame %lu", error, s_frame);
  }
#endif
}

ClientProjection ProjectionForClientSize(int cx, int cy) {
  if (cy == 0) cy = 1;
  return {cx, cy, static_cast<double>(cx) / cy};
}

void ApplyClientProjection(int cx, int cy) {
  const ClientProjection p = ProjectionForClientSize(cx, cy);
  glViewport(0, 0, p.width, p.height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, p.aspect, 0.1, 400.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

CAquariumView::CAquariumView() { g_nCursorIdle = 0; }

CAquariumView::~CAquariumView() { DestroyWindow(); }

bool CAquariumView::PreCreateWindow(plat::CreateStruct& cs) {
  if (!Window::PreCreateWindow(cs)) return false;
  cs.exStyle |= plat::kExStyleClientEdge;
  cs.style &= ~plat::kStyleBorder;
  cs.wndClass.style = plat::kClassDblClks | plat::kClassHRedraw | plat::kClassVRedraw;
  cs.wndClass.cursor = plat::CursorKind::kArrow;
  cs.wndClass.hasBackground = true;
  cs.wndClass.background = plat::sys::kWindow;
  return true;
}

int CAquariumView::OnCreate(const plat::CreateStruct& cs) {
  if (Window::OnCreate(cs) == -1) return -1;
  ModifyStyleEx(plat::kExStyleClientEdge, 0);
  InitScene();
  SetTimer(kFrameTimer, kFramePeriodMs);
  return 0;
}

void CAquariumView::InitScene() {
  m_pDC.reset(new (std::nothrow) plat::GlDrawable(*this));
  if (!SetupPixelFormat()) return;
  // Without a context every GL call below simply does nothing.
  if (m_pDC) {
    m_glContext.Create(*m_pDC);
    m_glContext.MakeCurrent(*m_pDC);
    ReportSamplesGranted();
  }
  // The frame covers the screen, or is the ordinary window the user asked for.
  const plat::Rect frame = TopLevel()->ClientRect();
  const int width = frame.IsEmpty() ? plat::Screen::Width() : frame.Width();
  const int height = frame.IsEmpty() ? plat::Screen::Height() : frame.Height();
  if (!m_scene.BuildScene(width, height)) {
    plat::MessageBox::Show(this, res::kTempPathError, res::kErrorCaption);
    return;
  }
  // A picture of the list is reported by the list's own load below.
  if (m_scene.BackdropPictureRefused() && !BackdropPictureListed)
    plat::MessageBox::Show(this, "(" + BackdropPicture + ")" + "image loading error.",
                           res::kAppName);
  m_pMusicDlg.reset(new (std::nothrow) CCustomMusicDlg);
  if (m_pMusicDlg) m_pMusicDlg->Create(this);
  m_pBackgroundDlg.reset(new (std::nothrow) CCustomBackgroundDlg);
  if (m_pBackgroundDlg) m_pBackgroundDlg->Create(this);
}

bool CAquariumView::SetupPixelFormat() {
  plat::PixelFormat want = kViewPixelFormat;
  if (m_pDC) {
    std::string warning;
    m_msaa = ChooseMultisampling(m_msaaOption, std::getenv("QUILLFIN_MSAA"), plat::ProbeGlRenderer,
                                 &warning);
    if (!warning.empty()) plat::Log("%s", warning.c_str());
    want.samples = m_msaa.samples;
  }
  const int format = m_pDC ? m_pDC->ChoosePixelFormat(want) : 0;
  if (format == 0) {
    plat::MessageBox::Show(this, "ChoosePixelFormat failed", res::kAppName);
    return false;
  }
  if (!m_pDC->SetPixelFormat(format)) {
    plat::MessageBox::Show(this, "SetPixelFormat failed", res::kAppName);
    return false;
  }
  return true;
}

void CAquariumView::ReportSamplesGranted() {
  if (m_msaa.askedBy.empty()) return;  // the default settles for what there is
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  if (samples == m_msaa.samples) return;
  const char* separator = m_msaa.askedBy == "--msaa" ? " " : "=";
  plat::Log("%s%s%d: the display gives %d samples a pixel", m_msaa.askedBy.c_str(), separator,
            m_msaa.samples, static_cast<int>(samples));
}

void CAquariumView::OnSize(uint32_t type, int cx, int cy) {
  Window::OnSize(type, cx, cy);
  if (m_pDC) m_glContext.MakeCurrent(*m_pDC);
  m_presenter.Invalidate();
  ApplyClientProjection(cx, cy);
  // An ordinary window changes size; the full-screen frame keeps the one the scene was built for.
  if (cx > 0 && cy > 0 && (cx != m_scene.m_nViewWidth || cy != m_scene.m_nViewHeight))
    m_scene.Resize(cx, cy);
}

bool CAquariumView::OnEraseBkgnd() { return true; }  // the frame covers every pixel

void CAquariumView::OnPaint() {
  // What covered the window has left its own pixels there.
  m_presenter.Invalidate();
  plat::App* app = plat::App::Current();
  RenderFrame(m_pace.StepsForFrame(app ? app->NowUs() : 0));
}

void CAquariumView::RenderFrame(int steps) {
  if (m_pDC) m_glContext.MakeCurrent(*m_pDC);
  m_presenter.DrawFrame(m_scene, steps, m_bShowHelp, &g_nCursorIdle);
}

void CAquariumView::SetMaxFps(int fps) {
  m_frameCap.SetMaxFps(fps);
  m_pace.SetMaxFps(fps);
}

void CAquariumView::OnTimer(uintptr_t id) {
  plat::App* app = plat::App::Current();
  const int64_t now = app ? app->NowUs() : 0;
  if (m_frameCap.FrameDue(now)) {
    RenderFrame(m_pace.StepsForFrame(now));
    ReportGlErrors();
  }
  if (g_bMusicActive) {
    g_bAmbientPending = 1;
    StopAmbientSound();
  } else if (g_bAmbientPending) {
    // Cleared first: starting the sound may show a modal error box, under which this timer
    // keeps ticking, and a tick must not start the sound (and its box) again.
    g_bAmbientPending = 0;
    StartAmbientSound();
  }
  Window::OnTimer(id);
  // Ticks that came due while this frame was drawn are dropped, so slow frames never pile up:
  // the next frame steps the scene once for each of them instead.
  if (app) {
    plat::Message stale;
    while (app->PeekMessage(&stale, this, plat::kMsgTimer, plat::kMsgTimer, true)) {
    }
  }
}

void CAquariumView::OnDestroy() {
  if (m_pDC) m_glContext.MakeCurrent(*m_pDC);
  m_scene.FreeScene();  // while the context is still current
  plat::GlContext::ReleaseCurrent();
  m_glContext.Delete();
  m_pDC.reset();
  m_pMusicDlg.reset();
  m_pBackgroundDlg.reset();
  KillTimer(kFrameTimer);
  Window::OnDestroy();
}
