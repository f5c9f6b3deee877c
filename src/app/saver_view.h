// CSaverView: a saver copy, the scene drawn into a screensaver daemon's window.
#pragma once

#include "app/command_line.h"
#include "app/frame_pace.h"
#include "app/frame_presenter.h"
#include "app/frame_rate_cap.h"
#include "app/run_mode.h"
#include "platform/foreign_window.h"
#include "platform/gl_context.h"
#include "scene/aquarium_scene.h"

// The daemon owns the window, its input, its size and the copy's lifetime: the copy makes no
// window of its own (only, where the daemon's visual has no depth buffer, a child inside the
// daemon's window), takes no lock, shows no help text, menu, dialog or cursor, and never writes
// the settings file. SIGTERM, SIGINT and SIGHUP end it at once, removing its scratch folder,
// by the signal itself (main sets that up before anything is made); it ends quietly with
// status 0 when the daemon destroys the window; never on input.
class CSaverView {
 public:
  CSaverView(const CommandLine& options, const RunChoice& choice);
  ~CSaverView();
  CSaverView(const CSaverView&) = delete;
  CSaverView& operator=(const CSaverView&) = delete;

  // The copy's whole life: video, the window and its context, the scene, then frames on the
  // 64 Hz tick until the window goes. The exit code: 1 when the window or GL cannot be had.
  int Main();

  // One frame as the loop shows it: `steps` steps of the scene (one for each tick since the
  // last frame, as CFramePace counts them), then what changed drawn and shown.
  void BuildFrame(int steps = 1);
  // The window's size changed: the scene, the viewport and the projection follow it.
  void OnSize(int cx, int cy);
  // Part of the window was covered: the next frame is drawn and shown whole.
  void OnExpose() { m_presenter.Invalidate(); }

  plat::ForeignWindow m_window;
  plat::GlContext m_glContext;
  CAquariumScene m_scene;
  CFrameRateCap m_frameCap;     // --max-fps
  CFramePace m_pace;            // the steps each frame takes
  CFramePresenter m_presenter;  // draws only what changed since the back buffer was drawn

 private:
  // The scene built for the window's size from the settings (read only) and the built-in
  // pictures, unpacked into a scratch folder of this copy's own; the sound when it is this
  // copy's to play.
  void InitScene();
  // Frames until the window is gone.
  void RunFrames();

  const RunChoice m_choice;
  // The scene's help flag: never set, so the help text is never shown.
  unsigned char m_bShowHelp = 0;
};
