// CAquariumApp: single-instance start-up and the main frame.
#pragma once
#include <memory>

#include "app/command_line.h"
#include "platform/app.h"

class CMainFrame;

class CAquariumApp : public plat::App {
 public:
  explicit CAquariumApp(const CommandLine& options = CommandLine());
  ~CAquariumApp() override;
  bool InitInstance() override;
  int ExitInstance(int code) override;

 private:
  const CommandLine m_options;
  std::unique_ptr<CMainFrame> m_pFrame;  // the main window, made by InitInstance
};
