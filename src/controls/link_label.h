// CLinkLabel: turns a dialog's static text into a web link: underlined, fitted to its text,
// a pointing hand and a tooltip with the target over it, hover and visited colours, and a
// click that opens the target in the user's browser.
#pragma once
#include <string>

#include "platform/draw2d/colour.h"
#include "platform/draw2d/font.h"
#include "platform/toolkit/cursor.h"
#include "platform/toolkit/static.h"
#include "platform/toolkit/tool_tip.h"

class CLinkLabel : public plat::Static {
 public:
  CLinkLabel();
  ~CLinkLabel() override;

  void PreSubclassWindow() override;
  bool PreTranslateMessage(plat::Message& msg) override;
  bool CtlColor(plat::Dc& dc, uint32_t ctlType, plat::Brush* brush) override;
  bool OnReflectedCommand(uint32_t code) override;

  void FitToText();
  void LoadHandCursor();
  // Starts opening the address and returns at once: the browser is not waited for. The
  // result, above 32 for success and an error code otherwise, reaches OnLinkOpened.
  void OpenLink(const std::string& address, plat::ShowCommand show);
  void ShowLinkError(int code);
  void MarkVisited(int flag);
  void OnClicked();
  // The rest of a click, once the result of its OpenLink is known.
  void OnLinkOpened(int result);
  // True from a click until its result has arrived.
  bool IsOpening() const { return m_nOpenTicket != 0; }

  // The explanation of an error code, and the whole message ShowLinkError shows.
  static std::string LinkErrorText(int code);
  static std::string LinkErrorMessage(int code);

  std::string m_strTarget;
  plat::Font m_fontLink;
  plat::CursorKind m_hHandCursor = plat::CursorKind::kNone;  // kNone: no cursor of our own
  plat::ToolTip m_tooltip;
  plat::Colour m_crLinkText = 0xEE0000;
  plat::Colour m_crVisitedText = 0x8B1A55;
  plat::Colour m_crHoverText;
  int m_bHover = 0;
  int m_bVisited = 0;
  int m_bUnderline = 1;
  int m_bFitToText = 1;
  uint64_t m_nOpenTicket = 0;  // the open of the latest click while it runs, else 0

 protected:
  void OnMouseMove(uint32_t flags, plat::Point pt) override;
  bool OnSetCursor(plat::Window* hit, uint32_t mouseMessage) override;
};
