// CSaverWindow: the saver role on one display in a window of its own, a scene window with no
// cursor whose scene is a saver copy's (no help text, no fog on the first frame). It ends the
// program on the first sign of the user: a key, a mouse button, or the pointer moved away from
// where it rested (CSaverWake, shared by the windows of every display).
#pragma once

#include "app/saver_wake.h"
#include "app/scene_window.h"

class CSaverWindow : public CSceneWindow {
 public:
  explicit CSaverWindow(CSaverWake& wake);
  ~CSaverWindow() override;

  // A key, a button or a pointer move past the wake distance ends the process with status 0.
  bool PreTranslateMessage(plat::Message& msg) override;

 protected:
  void OnClose() override;

 private:
  CSaverWake& m_wake;
};
