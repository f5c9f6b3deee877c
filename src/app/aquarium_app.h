// CAquariumApp: single-instance start-up and the main window, with a window on every further
// display.
#pragma once
#include <memory>
#include <vector>

#include "app/command_line.h"
#include "platform/toolkit/app.h"

class CMainFrame;
class CDisplayWindow;

class CAquariumApp : public plat::App {
 public:
  explicit CAquariumApp(const CommandLine& options = CommandLine());
  ~CAquariumApp() override;
  bool InitInstance() override;
  int ExitInstance(int code) override;

 private:
  const CommandLine m_options;
  std::unique_ptr<CMainFrame> m_pFrame;  // the main window, made by InitInstance
  // The aquarium on the other displays, when there are several.
  std::vector<std::unique_ptr<CDisplayWindow>> m_displayWindows;
  int m_nStartStatus = 0;  // 2 when --display names a display that is not there
};
