// CAquariumView: its window class, pixel format and GL context, the scene's set-up, the
// handlers of size, erase, paint, timer and destroy that hand the frames to the driver, and
// the cursor's hiding.
#include "app/aquarium_view.h"

#include <GL/gl.h>

#include <cstdlib>
#include <new>
#include <string>

#include "dialogs/custom_background_dlg.h"
#include "dialogs/custom_music_dlg.h"
#include "platform/gl/gl_renderer_probe.h"
#include "platform/gl/outline_font.h"
#include "platform/os/folders.h"
#include "platform/os/log.h"
#include "platform/toolkit/app.h"
#include "platform/toolkit/cursor.h"
#include "platform/toolkit/message_box.h"
#include "platform/toolkit/screen.h"
#include "res/app_strings.h"
#include "scene/scene_pictures.h"
#include "settings/settings.h"

namespace {

constexpr uintptr_t kFrameTimer = 1;
constexpr uint32_t kFramePeriodMs = 1;  // as fast as the system tick allows
constexpr int kCursorIdleFrames = 100;

}  // namespace

CAquariumView::CAquariumView() = default;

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
  // The built-in pictures and the help text's face need no GL: they are unpacked and looked
  // up while the driver loads below; the pictures are waited for before this returns,
  // whatever happens, and the face when the scene opens it.
  plat::OutlineFont::FindFaceAhead();
  CScenePictures pictures;
  const std::string folder = plat::Folders::PlatformFolder();
  if (!folder.empty() && !plat::Folders::TempPath().empty()) pictures.UnpackAhead(folder);
  m_pDC.reset(new (std::nothrow) plat::GlDrawable(*this));
  if (!SetupPixelFormat()) return;
  // Without a context every GL call below simply does nothing.
  if (m_pDC) {
    m_glContext.Create(*m_pDC);
    m_glContext.MakeCurrent(*m_pDC);
    ReportSamplesGranted();
  }
  // The main window covers the screen, or is the ordinary window the user asked for.
  const plat::Rect client = TopLevel()->ClientRect();
  const int width = client.IsEmpty() ? plat::Screen::Width() : client.Width();
  const int height = client.IsEmpty() ? plat::Screen::Height() : client.Height();
  if (!m_driver.Build(width, height, SceneRole::kInteractive, &pictures)) {
    plat::MessageBox::Show(this, res::kTempPathError, res::kErrorCaption);
    return;
  }
  // A picture of the list is reported by the list's own load below.
  const CAquariumScene& scene = m_driver.m_scene;
  if (scene.BackdropPictureRefused() && !BackdropPictureListed)
    plat::MessageBox::Show(this, "(" + scene.Settings().BackdropPicture + ")image loading error.",
                           res::kAppName);
  m_pMusicDlg.reset(new (std::nothrow) CCustomMusicDlg(m_soundChoice));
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

void CAquariumView::MakeCurrent() {
  if (m_pDC) m_glContext.MakeCurrent(*m_pDC);
}

void CAquariumView::OnSize(uint32_t type, int cx, int cy) {
  Window::OnSize(type, cx, cy);
  MakeCurrent();
  m_driver.Resize(cx, cy);
}

bool CAquariumView::OnEraseBkgnd() { return true; }  // the frame covers every pixel

void CAquariumView::OnPaint() {
  MakeCurrent();
  plat::App* app = plat::App::Current();
  StepCursorIdle(m_driver.Paint(app ? app->NowUs() : 0));
}

void CAquariumView::RenderFrame(int steps) {
  MakeCurrent();
  m_driver.DrawFrame(steps);
  StepCursorIdle(steps);
}

void CAquariumView::OnTimer(uintptr_t id) {
  plat::App* app = plat::App::Current();
  MakeCurrent();
  StepCursorIdle(m_driver.Tick(app ? app->NowUs() : 0));
  m_soundChoice.OnTick();
  Window::OnTimer(id);
  // Ticks that came due while this frame was drawn are dropped, so slow frames never pile up:
  // the next frame steps the scene once for each of them instead.
  if (app) {
    plat::Message stale;
    while (app->PeekMessage(&stale, this, plat::kMsgTimer, plat::kMsgTimer, true)) {
    }
  }
}

void CAquariumView::StepCursorIdle(int steps) {
  for (int i = 0; i < steps; ++i) {
    if (m_nCursorIdle < kCursorIdleFrames) ++m_nCursorIdle;
  }
  // Once the mouse has rested this long, every frame hides the cursor again.
  if (steps > 0 && m_nCursorIdle >= kCursorIdleFrames) plat::Cursor::Set(plat::CursorKind::kNone);
}

void CAquariumView::OnDestroy() {
  MakeCurrent();
  m_driver.Free();  // while the context is still current
  plat::GlContext::ReleaseCurrent();
  m_glContext.Delete();
  m_pDC.reset();
  m_pMusicDlg.reset();
  m_pBackgroundDlg.reset();
  KillTimer(kFrameTimer);
  Window::OnDestroy();
}
