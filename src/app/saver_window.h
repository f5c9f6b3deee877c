// CSaverWindow: the saver role on one display in a window of its own. A borderless full-screen
// window with a GL context and a scene driver of its own, built as a saver copy's scene (no help
// text, no fog on the first frame) and drawn on its own frame timer, with no cursor. It ends the
// program on the first sign of the user: a key, a mouse button, or the pointer moved away from
// where it rested (CSaverWake, shared by the windows of every display).
#pragma once
#include <memory>

#include "app/saver_wake.h"
#include "app/scene_driver.h"
#include "platform/gl/gl_context.h"
#include "platform/gl/gl_drawable.h"
#include "platform/toolkit/top_window.h"

class CSaverWindow : public plat::TopWindow {
 public:
  explicit CSaverWindow(CSaverWake& wake);
  ~CSaverWindow() override;

  // Makes the window over `display` (screen pixels), hidden, with its scene built, its
  // drawable asking for `samples` samples a pixel; --max-fps caps it as it does the program of
  // its own. False when no GL window could be made there.
  bool Open(const plat::Rect& display, int samples, int maxFps);

  // A key, a button or a pointer move past the wake distance ends the process with status 0.
  bool PreTranslateMessage(plat::Message& msg) override;

  CSceneDriver m_driver;

 protected:
  bool PreCreateWindow(plat::CreateStruct& cs) override;
  int OnCreate(const plat::CreateStruct& cs) override;
  void OnSize(uint32_t type, int cx, int cy) override;
  bool OnEraseBkgnd() override;
  void OnPaint() override;
  void OnTimer(uintptr_t id) override;
  void OnClose() override;
  void OnDestroy() override;

 private:
  // Makes this window's context current; false when it cannot be.
  bool MakeCurrent();

  CSaverWake& m_wake;
  int m_nSamples = 0;
  std::unique_ptr<plat::GlDrawable> m_pDC;
  plat::GlContext m_glContext;
};
