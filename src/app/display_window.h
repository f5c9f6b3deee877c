// CDisplayWindow: the aquarium on one more display, a scene window in the further display's
// role; the help text, the menu, the dialogs and the sound stay with the main window on the
// primary display, whose settings dialog this scene follows.
#pragma once

#include "app/scene_window.h"

class CAquariumView;

class CDisplayWindow : public CSceneWindow {
 public:
  explicit CDisplayWindow(CAquariumView& mainView);
  ~CDisplayWindow() override;

  // Escape ends the program as it does on the main window; F1 shows or hides the help text on
  // the primary display.
  bool PreTranslateMessage(plat::Message& msg) override;

 protected:
  int OnCreate(const plat::CreateStruct& cs) override;
  void OnMouseMove(uint32_t flags, plat::Point pt) override;
  void OnClose() override;
  void OnDestroy() override;

 private:
  CAquariumView& m_mainView;
};
