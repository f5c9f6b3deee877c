// CSkinButton: the dialogs' flat push button: a plain face, a thin raised edge while the
// mouse is over it and a sunken one while it is pressed.
#pragma once
#include "platform/draw2d/colour.h"
#include "platform/toolkit/button.h"

class CSkinButton : public plat::Button {
 public:
  CSkinButton();

  void PreSubclassWindow() override;
  void DrawItem(const plat::DrawItemStruct& item) override;

  int m_bMouseOver = 0;  // the mouse is over the button and the button holds the capture
  plat::Colour m_crFaceIdle;
  plat::Colour m_crTextIdle;
  plat::Colour m_crFaceHot;
  plat::Colour m_crTextHot;

 protected:
  void OnMouseMove(uint32_t flags, plat::Point pt) override;
  void OnKillFocus(plat::Window* newFocus) override;
  void OnCaptureChanged(plat::Window* newCapture) override;
};
