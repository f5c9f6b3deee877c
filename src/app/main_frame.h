// CMainFrame: the main window, which holds the view: borderless over the primary display, or an
// ordinary window with --window.
#pragma once

#include "app/aquarium_view.h"
#include "platform/toolkit/top_window.h"

class CMainFrame : public plat::TopWindow {
 public:
  CMainFrame();
  ~CMainFrame() override;

  bool PreTranslateMessage(plat::Message& msg) override;
  bool OnCmdMsg(uint32_t id, uint32_t code) override;

  CAquariumView m_wndView;

 protected:
  bool PreCreateWindow(plat::CreateStruct& cs) override;
  int OnCreate(const plat::CreateStruct& cs) override;
  void OnSetFocus(plat::Window* oldFocus) override;
};
