// CAquariumView: the GL child of the frame. It owns the GL context and the whole scene by
// value, and draws a frame on every tick of its 1 ms timer.
#pragma once
#include <memory>

#include "app/frame_rate_cap.h"
#include "fish/fish.h"
#include "fish/population.h"
#include "platform/gl_context.h"
#include "platform/gl_drawable.h"
#include "platform/window.h"
#include "scene/backdrop.h"
#include "scene/bubbles.h"
#include "scene/scene_box.h"

class CCustomMusicDlg;
class CCustomBackgroundDlg;

// Frames since the mouse last moved (or a menu or dialog opened); the cursor hides at 100.
extern int g_nCursorIdle;

// The viewport and aspect that OnSize sets for a client area of cx x cy pixels (a zero height
// counts as 1).
struct ClientProjection {
  int width, height;
  double aspect;
};
ClientProjection ProjectionForClientSize(int cx, int cy);

class CAquariumView : public plat::Window {
 public:
  CAquariumView();
  ~CAquariumView() override;

  // The one-time set-up from OnCreate: DC object, pixel format and context, then BuildScene.
  void InitScene();
  // The scene's own set-up; needs only a current GL context, whoever made it.
  void BuildScene();
  // Chooses and sets the pixel format on m_pDC; reports a failure in a message box.
  bool SetupPixelFormat();
  void ComputeSceneBounds();
  // One whole frame, ending with the buffer swap.
  void RenderFrame();

  int m_nWarmup = 0;
  unsigned char m_bShowHelp = 1;
  std::unique_ptr<plat::GlDrawable> m_pDC;
  int m_nViewWidth = 1680, m_nViewHeight = 1050;
  float m_fCameraZ = -5.0f;
  SceneBox m_sceneBox;
  unsigned int m_texBackdrop = 0;
  unsigned int m_texFish[12] = {};
  // The hidden play list player and picture list, made at the end of BuildScene.
  std::unique_ptr<CCustomMusicDlg> m_pMusicDlg;
  std::unique_ptr<CCustomBackgroundDlg> m_pBackgroundDlg;
  CBubbleSystem m_bubbles[3];
  float m_vEmitter[3][3] = {};
  BackdropNet m_net;
  CFish m_fish[kMaxFish];
  plat::GlContext m_glContext;
  // Which timer ticks draw a frame (--max-fps); every one unless capped.
  CFrameRateCap m_frameCap;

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
