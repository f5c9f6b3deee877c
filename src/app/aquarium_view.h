// CAquariumView: the GL child of the main window. It owns the GL context, the frame timer, the
// cursor's idle count, the choice of sound and the two hidden dialogs, and has its scene driver
// draw a frame on the timer's ticks.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "app/multisample_choice.h"
#include "app/scene_driver.h"
#include "audio/sound_choice.h"
#include "dialogs/fish_settings_watcher.h"
#include "platform/gl/gl_context.h"
#include "platform/gl/gl_drawable.h"
#include "platform/gl/pixel_format.h"
#include "platform/toolkit/window.h"

class CCustomMusicDlg;
class CCustomBackgroundDlg;

// Double-buffered RGB with a deep depth buffer; the driver may grant a smaller one. Every frame
// that draws the aquarium asks for it.
constexpr plat::PixelFormat kViewPixelFormat{true, 24, 0, 32, 0};

class CAquariumView : public plat::Window, public FishSettingsWatcher {
 public:
  CAquariumView();
  ~CAquariumView() override;

  // The one-time set-up from OnCreate: DC object, pixel format and context, the scene built
  // for the main window's size (the screen's, unless it is an ordinary window), then the two
  // hidden dialogs.
  void InitScene();
  // Chooses and sets the pixel format on m_pDC, multisampled as m_msaaOption, QUILLFIN_MSAA or
  // the renderer decide; reports a failure in a message box.
  bool SetupPixelFormat();
  // Says on stderr when the drawable has other than the samples --msaa or QUILLFIN_MSAA asked for.
  void ReportSamplesGranted();
  // One frame, in this view's context (the windows on other displays have their own): `steps`
  // steps of the scene, drawn and shown by the driver's presenter (which redraws only what
  // changed; a paint draws it whole), and as many steps of the cursor's idle count. A tick or a
  // paint steps as many times as the pace says; the benchmark draws one step a frame.
  void RenderFrame(int steps = 1);
  // At most `fps` frames a second (0: every tick), the scene still stepped at the 64 Hz pace.
  void SetMaxFps(int fps) { m_driver.SetMaxFps(fps); }
  // F1, here or on another display: shows or hides the help text.
  void ToggleHelp() { m_driver.m_bShowHelp = !m_driver.m_bShowHelp; }
  // The mouse moved, or a menu or dialog opened: the cursor shows for another 100 frames.
  void RestartCursorIdle() override { m_nCursorIdle = 0; }
  // The Fish Settings dialog applied its counts: this view's scene and those of the windows on
  // other displays draw by them from their next frames on.
  void FishCountsApplied() override;
  // The scene of a window on another display, which follows the settings the dialog changes
  // until it is let go.
  void FollowSettings(CSceneDriver* driver) { m_followers.push_back(driver); }
  void StopFollowingSettings(CSceneDriver* driver);
  // Steps the cursor's idle count with a frame's scene steps, and hides the cursor once it has
  // rested 100 of them.
  void StepCursorIdle(int steps);

  // Frames since the mouse last moved (or a menu or dialog opened); the cursor hides at 100.
  int m_nCursorIdle = 0;
  // The scene, its frame cadence and presenter, and the help text's flag (m_bShowHelp).
  CSceneDriver m_driver;
  // Whether the ambient sound plays: the music dialog tells it, the timer asks it.
  CSoundChoice m_soundChoice;
  std::unique_ptr<plat::GlDrawable> m_pDC;
  // The hidden play list player and picture list, made at the end of InitScene.
  std::unique_ptr<CCustomMusicDlg> m_pMusicDlg;
  std::unique_ptr<CCustomBackgroundDlg> m_pBackgroundDlg;
  plat::GlContext m_glContext;
  // The scenes on other displays that FishCountsApplied updates.
  std::vector<CSceneDriver*> m_followers;
  // --msaa, set before the window is created; unset leaves it to QUILLFIN_MSAA or the renderer.
  std::optional<int> m_msaaOption;
  // What SetupPixelFormat asked for; the windows on other displays ask for the same samples.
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

 private:
  // Makes the view's context current, when there is one.
  void MakeCurrent();

 public:
  bool PreTranslateMessage(plat::Message& msg) override;
  bool OnCommand(uint64_t wParam, int64_t lParam) override;
  // Also run directly by the Exit command before the process ends.
  void OnDestroy() override;
};
