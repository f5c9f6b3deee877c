// CSaverView: a saver copy, the scene drawn into a screensaver daemon's window.
#pragma once

#include "app/command_line.h"
#include "app/run_mode.h"
#include "app/scene_driver.h"
#include "platform/gl/foreign_window.h"
#include "platform/gl/gl_context.h"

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
  // Main's start, up to the first frame: video, the window and its context, the scene. 0, or
  // Main's exit code when the window or GL cannot be had.
  int Start();

  // The window's size changed: the scene, the viewport and the projection follow it.
  void OnSize(int cx, int cy);

  plat::ForeignWindow m_window;
  plat::GlContext m_glContext;
  // The scene, its frame cadence and presenter; it never shows the help text.
  CSceneDriver m_driver;

 private:
  // The scene built for the window's size from the settings (read only) and the built-in
  // pictures, unpacked into a scratch folder of this copy's own; the sound when it is this
  // copy's to play.
  void InitScene();
  // Frames until the window is gone.
  void RunFrames();

  const RunChoice m_choice;
};
