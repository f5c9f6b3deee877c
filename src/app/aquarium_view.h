// CAquariumView: the GL child of the frame. It owns the GL context, the frame timer and the two
// hidden dialogs, holds the scene by value, and has it step and draw a frame on the timer's ticks.
#pragma once
#include <memory>
#include <optional>

#include "app/frame_pace.h"
#include "app/frame_presenter.h"
#include "app/frame_rate_cap.h"
#include "app/multisample_choice.h"
#include "platform/gl_context.h"
#include "platform/gl_drawable.h"
#include "platform/pixel_format.h"
#include "platform/window.h"
#include "scene/aquarium_scene.h"

class CCustomMusicDlg;
class CCustomBackgroundDlg;

// Frames since the mouse last moved (or a menu or dialog opened); the cursor hides at 100.
extern int g_nCursorIdle;

// Double-buffered RGB with a deep depth buffer; the driver may grant a smaller one. Every frame
// that draws the aquarium asks for it.
constexpr plat::PixelFormat kViewPixelFormat{true, 24, 0, 32, 0};

// The viewport and aspect that OnSize sets for a client area of cx x cy pixels (a zero height
// counts as 1).
struct ClientProjection {
  int width, height;
  double aspect;
};
ClientProjection ProjectionForClientSize(int cx, int cy);
// Debug builds (QUILLFIN_GL_CHECKS) name every GL error a frame left behind, so a long run
// shows a state leak the picture would hide; other builds do nothing.
void ReportGlErrors();
// Sets that viewport and a 45-degree perspective for it in the current context, and leaves the
// model-view matrix the identity: what a view does on a size change.
void ApplyClientProjection(int cx, int cy);

class CAquariumView : public plat::Window {
 public:
  CAquariumView();
  ~CAquariumView() override;

  // The one-time set-up from OnCreate: DC object, pixel format and context, the scene built
  // for the frame's size (the screen's, unless the frame is an ordinary window), then the two
  // hidden dialogs.
  void InitScene();
  // Chooses and sets the pixel format on m_pDC, multisampled as m_msaaOption, QUILLFIN_MSAA or
  // the renderer decide; reports a failure in a message box.
  bool SetupPixelFormat();
  // Says on stderr when the drawable has other than the samples --msaa or QUILLFIN_MSAA asked for.
  void ReportSamplesGranted();
  // One frame, in this view's context (the frames on other displays have their own): `steps`
  // steps of the scene with this view's help flag and the cursor's idle count, one drawing,
  // drawn and shown by the presenter (which redraws only what changed; a paint draws it
  // whole). A tick or a paint steps as many times as the pace says; the benchmark draws one
  // step a frame.
  void RenderFrame(int steps = 1);
  // At most `fps` frames a second (0: every tick), the scene still stepped at the 64 Hz pace.
  void SetMaxFps(int fps);

  // The help text is shown; F1 inverts it, and the scene clears it when the text's time is up.
  unsigned char m_bShowHelp = 1;
  std::unique_ptr<plat::GlDrawable> m_pDC;
  CAquariumScene m_scene;
  // The hidden play list player and picture list, made at the end of InitScene.
  std::unique_ptr<CCustomMusicDlg> m_pMusicDlg;
  std::unique_ptr<CCustomBackgroundDlg> m_pBackgroundDlg;
  plat::GlContext m_glContext;
  // Which timer ticks draw a frame (--max-fps); every one unless capped.
  CFrameRateCap m_frameCap;
  // Draws and shows the frames.
  CFramePresenter m_presenter;
  // How many steps each frame takes, so the scene keeps the 64 Hz pace.
  CFramePace m_pace;
  // --msaa, set before the window is created; unset leaves it to QUILLFIN_MSAA or the renderer.
  std::optional<int> m_msaaOption;
  // What SetupPixelFormat asked for.
  MultisampleChoice m_msaa;

 protected:
  bool PreCreateWindow(plat::CreateStruct& cs) override;
  int OnCreate(const plat::CreateStruct& cs) override;
  void OnSize(uint32_t type, int cx, int cy) override;
  bool OnEraseBkgnd() override;
  void OnPaint() override;
  void OnTimer(uintptr_t id) override;
  // Input and commands (view_input.cpp).
  void OnMouseMove(uint32_t flags, plat::Point pt) override;
  void OnRButtonDown(uint32_t flags, plat::Point pt) override;

 public:
  bool PreTranslateMessage(plat::Message& msg) override;
  bool OnCommand(uint64_t wParam, int64_t lParam) override;
  // Also run directly by the Exit command before the process ends.
  void OnDestroy() override;
};
