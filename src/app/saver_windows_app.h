// CSaverWindowsApp: the saver role in full-screen windows of its own, one on every display (or
// only the one --display names), for idle daemons that start a program instead of handing it a
// window: xss-lock's notifier on X11, swayidle and hypridle on Wayland, and a full-screen window
// wherever the compositor offers nothing else.
#pragma once
#include <memory>
#include <vector>

#include "app/command_line.h"
#include "app/run_mode.h"
#include "app/saver_wake.h"
#include "platform/toolkit/app.h"

class CSaverWindow;

// As a saver copy in a daemon's window: no lock (it runs beside the program of its own and
// beside other savers), no help text, menu, dialog or cursor, the settings read and never
// written, the built-in pictures unpacked into a scratch folder of its own, sound only with
// --sound (from this one process). SIGTERM, SIGINT and SIGHUP end it by the signal (main sets
// that up); the user's hand ends it with status 0.
class CSaverWindowsApp : public plat::App {
 public:
  CSaverWindowsApp(const CommandLine& options, const RunChoice& choice);
  ~CSaverWindowsApp() override;
  bool InitInstance() override;
  int ExitInstance(int code) override;

 private:
  const CommandLine m_options;
  const RunChoice m_choice;
  // Where the pointer rested, for the windows of every display.
  CSaverWake m_wake;
  std::vector<std::unique_ptr<CSaverWindow>> m_windows;
  // 2 when --display names a display that is not there, 1 when no window could be made.
  int m_nStartStatus = 0;
};
