// CDisplayWindow: the settings it follows, and the few keys and mouse moves it answers itself.
#include "app/display_window.h"

#include "app/aquarium_view.h"
#include "platform/toolkit/app.h"

CDisplayWindow::CDisplayWindow(CAquariumView& mainView)
    : CSceneWindow(SceneRole::kExtraDisplay, plat::CursorKind::kArrow), m_mainView(mainView) {}

CDisplayWindow::~CDisplayWindow() { DestroyWindow(); }

int CDisplayWindow::OnCreate(const plat::CreateStruct& cs) {
  if (CSceneWindow::OnCreate(cs) == -1) return -1;
  m_mainView.FollowSettings(&m_driver);
  return 0;
}

void CDisplayWindow::OnMouseMove(uint32_t flags, plat::Point pt) {
  m_mainView.RestartCursorIdle();  // the main view's count hides and shows the one cursor
  CSceneWindow::OnMouseMove(flags, pt);
}

bool CDisplayWindow::PreTranslateMessage(plat::Message& msg) {
  if (msg.message == plat::kMsgKeyDown && msg.wParam == plat::kKeyEscape) {
    plat::App::ExitProcess(0);
  }
  if (msg.message == plat::kMsgKeyDown && msg.wParam == plat::kKeyF1) {
    m_mainView.ToggleHelp();
    return true;
  }
  return CSceneWindow::PreTranslateMessage(msg);
}

void CDisplayWindow::OnClose() {
  // Closing any of the program's windows closes the program, as closing the main window does.
  if (m_mainView.IsCreated()) m_mainView.TopLevel()->SendMessage(plat::kMsgClose);
}

void CDisplayWindow::OnDestroy() {
  m_mainView.StopFollowingSettings(&m_driver);
  CSceneWindow::OnDestroy();
}
