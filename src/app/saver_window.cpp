// CSaverWindow: the input that ends the saver.
#include "app/saver_window.h"

#include "platform/toolkit/app.h"

namespace {

bool IsButtonDown(uint32_t message) {
  return message == plat::kMsgLButtonDown || message == plat::kMsgLButtonDblClk ||
         message == plat::kMsgRButtonDown || message == plat::kMsgRButtonDblClk ||
         message == plat::kMsgMButtonDown;
}

}  // namespace

CSaverWindow::CSaverWindow(CSaverWake& wake)
    : CSceneWindow(SceneRole::kSaver, plat::CursorKind::kNone), m_wake(wake) {}

CSaverWindow::~CSaverWindow() { DestroyWindow(); }

bool CSaverWindow::PreTranslateMessage(plat::Message& msg) {
  bool wake = msg.message == plat::kMsgKeyDown || IsButtonDown(msg.message);
  if (msg.message == plat::kMsgMouseMove)
    wake = m_wake.PointerAt(ClientToScreen(plat::UnpackPoint(msg.lParam)));
  // Nothing to release that the process's end does not: the scene was drawn from memory and
  // the settings were only read.
  if (wake) plat::App::ExitProcess(0);
  return CSceneWindow::PreTranslateMessage(msg);
}

// The window manager's close on any of the windows ends the saver, as the user's hand does.
void CSaverWindow::OnClose() { plat::App::ExitProcess(0); }
