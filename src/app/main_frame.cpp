// CMainFrame: creation of the view, decorations stripped (kept for --window), focus and
// commands passed on, and Escape, which ends the program on the spot.
#include "app/main_frame.h"

#include "platform/os/folders.h"
#include "platform/toolkit/app.h"
#include "platform/toolkit/message_box.h"
#include "res/app_strings.h"

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() {
  // The view's OnDestroy must run while the view is still a CAquariumView.
  m_wndView.DestroyWindow();
  DestroyWindow();
}

bool CMainFrame::PreCreateWindow(plat::CreateStruct& cs) {
  // Frames here never have a menu, so there is none to drop.
  if (!TopWindow::PreCreateWindow(cs)) return false;
  cs.exStyle &= ~plat::kExStyleClientEdge;
  // The view covers the whole client area and has its own class.
  cs.wndClass = plat::WindowClass{};
  cs.wndClass.cursor = plat::CursorKind::kNone;
  return true;
}

int CMainFrame::OnCreate(const plat::CreateStruct& cs) {
  if (TopWindow::OnCreate(cs) == -1) return -1;
  if (plat::Folders::TempPath().empty()) {
    plat::MessageBox::Show(this, res::kTempPathError, res::kErrorCaption);
    return 0;
  }
  if (!m_wndView.Create("", plat::kStyleChild | plat::kStyleVisible | plat::kStyleBorder,
                        plat::Rect{}, this, plat::kIdPaneFirst)) {
    return -1;
  }
  // An ordinary window (--window) keeps its title bar and edges.
  if (IsWindowed()) return 0;
  ModifyStyle(plat::kStyleCaption | plat::kStyleSysMenu | plat::kStyleMinimizeBox, 0);
  ModifyStyle(plat::kStyleBorder, 0);
  ModifyStyleEx(plat::kExStyleClientEdge, 0);
  return 0;
}

void CMainFrame::OnSetFocus(plat::Window*) { m_wndView.SetFocus(); }

bool CMainFrame::OnCmdMsg(uint32_t id, uint32_t code) {
  if (m_wndView.OnCmdMsg(id, code)) return true;
  return TopWindow::OnCmdMsg(id, code);
}

bool CMainFrame::PreTranslateMessage(plat::Message& msg) {
  // No tear-down: the process exit releases the window and the GL context.
  if (msg.message == plat::kMsgKeyDown && msg.wParam == plat::kKeyEscape) {
    plat::App::ExitProcess(0);
  }
  return TopWindow::PreTranslateMessage(msg);
}
