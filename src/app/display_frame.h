// CDisplayFrame: the aquarium on one more display. A borderless full-screen frame with a GL
// context and a scene of its own, built for its display's size and drawn on its own frame
// timer; the help text, the menu, the dialogs and the sound stay with the main frame on the
// primary display.
#pragma once
#include <memory>

#include "app/frame_pace.h"
#include "app/frame_presenter.h"
#include "app/frame_rate_cap.h"
#include "platform/frame_window.h"
#include "platform/gl_context.h"
#include "platform/gl_drawable.h"
#include "scene/aquarium_scene.h"

class CAquariumView;

class CDisplayFrame : public plat::FrameWindow {
 public:
  explicit CDisplayFrame(CAquariumView& mainView);
  ~CDisplayFrame() override;

  // Makes the frame over `display` (screen pixels), hidden, with its scene built; it takes the
  // main view's multisampling, and --max-fps caps it and the pace steps its scene as they do
  // the main view's. False when no GL window could be made there.
  bool Open(const plat::Rect& display, int maxFps);

  // Escape ends the program as it does on the main frame; F1 shows or hides the help text on
  // the primary display.
  bool PreTranslateMessage(plat::Message& msg) override;

  CAquariumScene m_scene;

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
  // One frame in this frame's context: `steps` steps, drawn and shown by its presenter.
  void RenderFrame(int steps);

  CAquariumView& m_mainView;
  std::unique_ptr<plat::GlDrawable> m_pDC;
  plat::GlContext m_glContext;
  CFrameRateCap m_frameCap;
  CFramePace m_pace;
  CFramePresenter m_presenter;
  unsigned char m_bShowHelp = 0;  // lent to the scene's step; this display shows no help text
};
