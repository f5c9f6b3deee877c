// CSaverView: start-up in the daemon's window, the frame loop on the 64 Hz tick, the size
// changes and the quiet end.
#include "app/saver_view.h"

#include <string>

#include "app/aquarium_view.h"
#include "assets/windows_folder.h"
#include "audio/ambient_sound.h"
#include "platform/log.h"
#include "platform/scratch_folder.h"
#include "platform/term_signals.h"
#include "platform/tick_pacer.h"
#include "settings/settings_file.h"

CSaverView::CSaverView(const CommandLine& options, const RunChoice& choice) : m_choice(choice) {
  m_frameCap.SetMaxFps(options.maxFps);
  m_pace.SetMaxFps(options.maxFps);
}

CSaverView::~CSaverView() = default;

int CSaverView::Main() {
  SetSettingsReadOnly(true);
  std::string error;
  if (!plat::ForeignWindow::StartVideo(&error)) {
    plat::Log("cannot open display: %s", error.c_str());
    return 1;
  }
  if (!m_window.Open(m_choice.windowId, &error)) {
    if (!m_choice.windowNamedBy.empty()) error = m_choice.windowNamedBy + ": " + error;
    plat::Log("%s", error.c_str());
    return 1;
  }
  if (!m_glContext.Create(m_window) || !m_glContext.MakeCurrent(m_window)) {
    plat::Log("no GL context for X window 0x%lx", m_window.Id());
    return 1;
  }
  InitScene();
  RunFrames();
  // The window is gone, and with it everything the context drew into: nothing to release
  // that the process's end does not.
  plat::EndProcessNow(0);
}

void CSaverView::InitScene() {
  plat::ScratchFolder scratch;
  if (!scratch.Create())
    plat::Log(
        "cannot make a folder in the temporary folder (check TMPDIR): the pictures and "
        "sound are read from memory");
  // An empty path has the pictures read from memory instead of asking for the platform folder.
  UseWindowsFolder(scratch.Path());
  m_scene.BuildScene(m_window.Width(), m_window.Height(), CAquariumScene::Role::kSaver);
  m_scene.SkipFirstFrameFog();
  const bool sound =
      m_choice.sound == SaverSound::kOn ||
      (m_choice.sound == SaverSound::kIfOnPrimaryDisplay && m_window.OnPrimaryDisplay());
  // The sound is unpacked into the scratch folder too, before it goes.
  if (sound) StartAmbientSound();
  OnSize(m_window.Width(), m_window.Height());
}

void CSaverView::RunFrames() {
  plat::TickPacer pacer;
  for (;;) {
    const plat::ForeignWindow::Change change = m_window.Poll();
    if (change == plat::ForeignWindow::Change::kGone) return;
    if (change == plat::ForeignWindow::Change::kResized)
      OnSize(m_window.Width(), m_window.Height());
    else if (change == plat::ForeignWindow::Change::kExposed)
      OnExpose();
    const int64_t now = pacer.NowUs();
    if (m_frameCap.FrameDue(now)) {
      BuildFrame(m_pace.StepsForFrame(now));
      ReportGlErrors();
    }
    if (m_window.IsGone()) return;
    pacer.WaitForNextTick();
  }
}

void CSaverView::BuildFrame(int steps) {
  m_presenter.DrawFrame(m_scene, steps, m_bShowHelp, nullptr);
}

void CSaverView::OnSize(int cx, int cy) {
  m_scene.Resize(cx, cy);
  ApplyClientProjection(cx, cy);
  m_presenter.UseDrawableSize(cx, cy);
  m_presenter.Invalidate();
}
