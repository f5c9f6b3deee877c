// CAquariumApp: single-instance start-up and the main frame.
#pragma once
#include <memory>

#include "platform/app.h"

class CMainFrame;

// The application's name: the frame's title and the name of its instance lock.
constexpr const char* kAppName = "QuillfinScr";

class CAquariumApp : public plat::App {
 public:
  CAquariumApp();
  ~CAquariumApp() override;
  bool InitInstance() override;
  int ExitInstance(int code) override;

 private:
  std::unique_ptr<CMainFrame> m_pFrame;  // the main window, made by InitInstance
};
