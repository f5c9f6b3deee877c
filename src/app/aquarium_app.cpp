// CAquariumApp::InitInstance: the displays' layout, the two instance locks, then the main window
// over the primary display and one window over each other display (or one ordinary window).
#include "app/aquarium_app.h"

#include <string>

#include "app/display_layout.h"
#include "app/display_window.h"
#include "app/main_frame.h"
#include "platform/os/instance_lock.h"
#include "platform/os/log.h"
#include "platform/toolkit/screen.h"
#include "res/app_strings.h"
#include "res/resource_ids.h"

namespace {

// A second start is no failure (its status stays 0), but whoever started it is told why
// nothing opens.
void SayAnotherCopyRuns() { plat::Log("another copy is running already; this one ends"); }

}  // namespace

CAquariumApp::CAquariumApp(const CommandLine& options) : m_options(options) {}
CAquariumApp::~CAquariumApp() = default;

bool CAquariumApp::InitInstance() {
  // A display that is not there is a mistake on the command line: it ends the program before
  // anything is taken or shown.
  std::vector<WindowPlacement> layout;
  std::string error;
  if (!LayOutDisplays(plat::Screen::Displays(), m_options.display, m_options.window, &layout,
                      &error)) {
    plat::Log("%s", error.c_str());
    m_nStartStatus = 2;
    return false;
  }
  // The primary window's display is where dialogs, menus and message boxes go.
  plat::Screen::SetHome(layout.front().display);

  // Both locks are held until the process ends; the system drops them then.
  static plat::InstanceLock s_firstLock;
  static plat::InstanceLock s_appLock;
  s_firstLock.Acquire("FirstMyProject_Vosk");
  if (s_firstLock.AlreadyExists()) {
    SayAnotherCopyRuns();
    ExitProcess(0);
  }
  s_appLock.Acquire(res::kAppName);
  if (s_appLock.AlreadyExists()) {
    SayAnotherCopyRuns();
    return false;
  }

  m_pFrame = std::make_unique<CMainFrame>();
  m_pFrame->m_wndView.SetMaxFps(m_options.maxFps);
  m_pFrame->m_wndView.m_msaaOption = m_options.msaa;
  m_pFrame->SetPlacement(
      m_options.window ? plat::WindowMode::kWindowed : plat::WindowMode::kFullScreen,
      layout.front().rect);
  SetMainWindow(m_pFrame.get());
  if (!m_pFrame->LoadWindow(res::kMainWindowIcon, res::kAppName, plat::kStyleOverlappedWindow))
    return false;
  m_pFrame->CenterWindow();
  m_pFrame->UpdateWindow();
  // The other displays' windows are shown first, so that the main window, shown last, is the
  // one a window manager gives the keyboard to.
  for (std::size_t i = 1; i < layout.size(); ++i) {
    auto window = std::make_unique<CDisplayWindow>(m_pFrame->m_wndView);
    if (!window->Open(layout[i].rect, m_pFrame->m_wndView.m_msaa.samples, m_options.maxFps))
      continue;
    window->ShowWindow(plat::ShowCommand::kShowNoActivate);
    m_displayWindows.push_back(std::move(window));
  }
  m_pFrame->ShowWindow(m_options.window ? plat::ShowCommand::kShowNormal
                                        : plat::ShowCommand::kShowMaximized);
  return true;
}

int CAquariumApp::ExitInstance(int code) {
  // While SDL still runs, so their windows go with them.
  m_displayWindows.clear();
  m_pFrame.reset();
  return App::ExitInstance(m_nStartStatus != 0 ? m_nStartStatus : code);
}
