// CSceneWindow: a borderless full-screen window over one display that draws the aquarium with a
// GL context and a scene driver of its own, built for its display's size in the role it is
// given and drawn on its own frame timer. The window on a further display and the saver's
// windows are this with the input each answers.
#pragma once
#include <memory>

#include "app/scene_driver.h"
#include "platform/gl/gl_context.h"
#include "platform/gl/gl_drawable.h"
#include "platform/toolkit/cursor.h"
#include "platform/toolkit/top_window.h"

class CSceneWindow : public plat::TopWindow {
 public:
  CSceneWindow(SceneRole role, plat::CursorKind cursor);
  ~CSceneWindow() override;

  // Makes the window over `display` (screen pixels), hidden, with its scene built and its
  // drawable asking for `samples` samples a pixel; --max-fps caps it and the pace steps its
  // scene as they do the main view's. False when no GL window could be made there.
  bool Open(const plat::Rect& display, int samples, int maxFps);

  // The scene, its frame cadence and presenter; it never shows the help text.
  CSceneDriver m_driver;

 protected:
  bool PreCreateWindow(plat::CreateStruct& cs) override;
  int OnCreate(const plat::CreateStruct& cs) override;
  void OnSize(uint32_t type, int cx, int cy) override;
  bool OnEraseBkgnd() override;
  void OnPaint() override;
  void OnTimer(uintptr_t id) override;
  void OnDestroy() override;

 private:
  // Makes this window's context current; false when it cannot be.
  bool MakeCurrent();

  const SceneRole m_role;
  const plat::CursorKind m_cursor;
  int m_nSamples = 0;
  std::unique_ptr<plat::GlDrawable> m_pDC;
  plat::GlContext m_glContext;
};
