// CAquariumApp::InitInstance: the two instance locks, then the frame, shown over the screen.
#include "app/aquarium_app.h"

#include "app/main_frame.h"
#include "platform/instance_lock.h"
#include "res/app_strings.h"
#include "res/resource_ids.h"

CAquariumApp::CAquariumApp(const CommandLine& options) : m_options(options) {}
CAquariumApp::~CAquariumApp() = default;

bool CAquariumApp::InitInstance() {
  // Both locks are held until the process ends; the system drops them then.
  static plat::InstanceLock s_firstLock;
  static plat::InstanceLock s_appLock;
  s_firstLock.Acquire("FirstMyProject_Vosk");
  if (s_firstLock.AlreadyExists()) ExitProcess(0);
  s_appLock.Acquire(res::kAppName);
  if (s_appLock.AlreadyExists()) return false;

  m_pFrame = std::make_unique<CMainFrame>();
  m_pFrame->m_wndView.SetMaxFps(m_options.maxFps);
  m_pFrame->m_wndView.m_msaaOption = m_options.msaa;
  SetMainWindow(m_pFrame.get());
  if (!m_pFrame->LoadFrame(res::kMainFrame, res::kAppName, plat::kStyleOverlappedWindow))
    return false;
  m_pFrame->CenterWindow();
  m_pFrame->UpdateWindow();
  m_pFrame->ShowWindow(plat::ShowCommand::kShowMaximized);
  return true;
}

int CAquariumApp::ExitInstance(int code) {
  m_pFrame.reset();  // while SDL still runs, so its windows go with it
  return App::ExitInstance(code);
}
