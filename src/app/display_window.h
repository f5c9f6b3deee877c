// CDisplayWindow: the aquarium on one more display. A borderless full-screen window with a GL
// context and a scene driver of its own, built for its display's size and drawn on its own
// frame timer; the help text, the menu, the dialogs and the sound stay with the main window on
// the primary display.
#pragma once
#include <memory>

#include "app/scene_driver.h"
#include "platform/gl/gl_context.h"
#include "platform/gl/gl_drawable.h"
#include "platform/toolkit/top_window.h"

class CAquariumView;

class CDisplayWindow : public plat::TopWindow {
 public:
  explicit CDisplayWindow(CAquariumView& mainView);
  ~CDisplayWindow() override;

  // Makes the window over `display` (screen pixels), hidden, with its scene built; it takes
  // the main view's multisampling, and --max-fps caps it and the pace steps its scene as they
  // do the main view's. False when no GL window could be made there.
  bool Open(const plat::Rect& display, int maxFps);

  // Escape ends the program as it does on the main window; F1 shows or hides the help text on
  // the primary display.
  bool PreTranslateMessage(plat::Message& msg) override;

  // The scene, its frame cadence and presenter; it never shows the help text.
  CSceneDriver m_driver;

 protected:
  bool PreCreateWindow(plat::CreateStruct& cs) override;
  int OnCreate(const plat::CreateStruct& cs) override;
  void OnSize(uint32_t type, int cx, int cy) override;
  bool OnEraseBkgnd() override;
  void OnPaint() override;
  void OnTimer(uintptr_t id) override;
  void OnMouseMove(uint32_t flags, plat::Point pt) override;
  void OnClose() override;
  void OnDestroy() override;

 private:
  // Makes this window's context current; false when it cannot be.
  bool MakeCurrent();

  CAquariumView& m_mainView;
  std::unique_ptr<plat::GlDrawable> m_pDC;
  plat::GlContext m_glContext;
};
