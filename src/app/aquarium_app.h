// CAquariumApp: single-instance start-up and the main frame.
#pragma once
#include <memory>

#include "platform/app.h"

class CMainFrame;

// The application's name: the frame's title and the name of its instance lock.
constexpr const char* kAppName = "QuillfinScr";
// The resource the frame is loaded from: its icon.
constexpr int kIdMainFrame = 128;

class CAquariumApp : public plat::App {
 public:
  CAquariumApp();
  ~CAquariumApp() override;
  bool InitInstance() override;
  int ExitInstance(int code) override;

 private:
  std::unique_ptr<CMainFrame> m_pFrame;  // the main window, made by InitInstance
};
