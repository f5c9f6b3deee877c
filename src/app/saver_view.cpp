// CSaverView: start-up in the daemon's window, the frame loop on the 64 Hz tick, the size
// changes and the quiet end.
#include "app/saver_view.h"

#include <string>

#include "app/saver_scratch.h"
#include "audio/ambient_sound.h"
#include "platform/os/log.h"
#include "platform/os/scratch_folder.h"
#include "platform/os/term_signals.h"
#include "platform/toolkit/tick_pacer.h"
#include "settings/settings_file.h"

CSaverView::CSaverView(const CommandLine& options, const RunChoice& choice) : m_choice(choice) {
  m_driver.SetMaxFps(options.maxFps);
}

CSaverView::~CSaverView() = default;

int CSaverView::Main() {
  const int failed = Start();
  if (failed != 0) return failed;
  RunFrames();
  // The window is gone, and with it everything the context drew into: nothing to release
  // that the process's end does not.
  plat::EndProcessNow(0);
}

int CSaverView::Start() {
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
  return 0;
}

void CSaverView::InitScene() {
  plat::ScratchFolder scratch;
  UseSaverScratch(&scratch);
  // Built whole whatever the temporary folder: what cannot be unpacked is read from memory.
  m_driver.Build(m_window.Width(), m_window.Height(), SceneRole::kSaver);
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
      m_driver.Expose();
    m_driver.Tick(pacer.NowUs());
    if (m_window.IsGone()) return;
    pacer.WaitForNextTick();
  }
}

void CSaverView::OnSize(int cx, int cy) {
  m_driver.Resize(cx, cy);
  m_driver.UseDrawableSize(cx, cy);
}
