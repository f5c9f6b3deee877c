// CLinkLabel: preparing the control when its dialog attaches it, its colours, hover state,
// cursor and tooltip, and opening the link with its error messages.
#include "controls/link_label.h"

#include <cstdio>

#include "platform/draw2d/dc.h"
#include "platform/os/open_url.h"
#include "platform/toolkit/bell.h"
#include "platform/toolkit/message_box.h"
#include "res/app_strings.h"

CLinkLabel::CLinkLabel() : m_crHoverText(plat::sys::kHighlight) {}

// An open still under way must not report to a label that is gone.
CLinkLabel::~CLinkLabel() { plat::CancelOpenUrl(m_nOpenTicket); }

void CLinkLabel::PreSubclassWindow() {
  ModifyStyle(0, plat::ControlStyle(plat::kStaticNotify));
  if (m_strTarget.empty()) m_strTarget = Text();
  if (Text().empty()) SetText(m_strTarget);

  plat::FontDesc desc = GetFont() ? GetFont()->Describe() : plat::Font::DialogFontDesc();
  desc.underline = m_bUnderline != 0;
  m_fontLink = plat::Font(desc);
  SetFont(&m_fontLink, true);

  FitToText();
  LoadHandCursor();
  m_tooltip.Create(this);
  m_tooltip.AddTool(this, 1, m_strTarget, ClientRect());
  Static::PreSubclassWindow();
}

bool CLinkLabel::PreTranslateMessage(plat::Message& msg) {
  m_tooltip.RelayEvent(msg);
  return Static::PreTranslateMessage(msg);
}

void CLinkLabel::FitToText() {
  if (!IsCreated() || m_bFitToText != 1) return;
  plat::Rect box = WindowRect();
  const plat::Size text = m_fontLink.Measure(Text());
  const uint32_t style = plat::ControlStyleOf(Style());
  if (style & plat::kStaticCenterImage) {
    const int shrink = (box.Height() - text.cy) / 2;
    box.top += shrink;
    box.bottom -= shrink;
  } else {
    box.bottom = box.top + text.cy;
  }
  const uint32_t align = style & plat::kStaticAlignMask;
  if (align == plat::kStaticCenter) {
    const int shrink = (box.Width() - text.cx) / 2;
    box.left += shrink;
    box.right -= shrink;
  } else if (align == plat::kStaticRight) {
    box.left = box.right - text.cx;
  } else {
    box.right = box.left + text.cx;
  }
  MoveWindow(box);
}

// The desktop's cursor theme has a pointing hand; when SDL cannot make it the arrow shows.
void CLinkLabel::LoadHandCursor() {
  if (m_hHandCursor == plat::CursorKind::kNone) m_hHandCursor = plat::CursorKind::kHand;
}

bool CLinkLabel::CtlColor(plat::Dc& dc, uint32_t, plat::Brush* brush) {
  plat::Colour colour = m_crLinkText;
  if (m_bHover == 1) {
    colour = m_crHoverText;
  } else if (m_bVisited == 1) {
    colour = m_crVisitedText;
  }
  dc.SetTextColour(colour);
  dc.SetBackgroundMode(plat::BackgroundMode::kTransparent);
  *brush = plat::Brush::Hollow();
  return true;
}

void CLinkLabel::OnMouseMove(uint32_t flags, plat::Point pt) {
  Static::OnMouseMove(flags, pt);
  if (m_bHover == 1) {
    if (ClientRect().Contains(pt)) return;
    m_bHover = 0;
    ReleaseCapture();
    Invalidate(true);
    UpdateWindow();
    return;
  }
  m_bHover = 1;
  Invalidate(true);
  UpdateWindow();
  SetCapture();
}

bool CLinkLabel::OnSetCursor(plat::Window*, uint32_t) {
  if (m_hHandCursor == plat::CursorKind::kNone) return false;
  plat::Cursor::Set(m_hHandCursor);
  return true;
}

bool CLinkLabel::OnReflectedCommand(uint32_t code) {
  if (code != plat::kStaticClicked) return false;
  OnClicked();
  return true;
}

void CLinkLabel::OnClicked() { OpenLink(m_strTarget, plat::ShowCommand::kShow); }

void CLinkLabel::OnLinkOpened(int result) {
  m_bVisited = result > 32 ? 1 : 0;
  if (result > 32) {
    MarkVisited(1);
  } else {
    plat::MessageBeep(this);
    ShowLinkError(result);
  }
}

void CLinkLabel::MarkVisited(int flag) {
  m_bVisited = flag;
  if (IsCreated()) Invalidate(true);
}

// The desktop opener (xdg-open) stands in for the shell's open verb, and the commands of
// $BROWSER for the program registered for web pages; OpenUrl tries them in that order. It
// tells how it went from the message loop, so the label and the aquarium behind it go on
// meanwhile; the latest click decides, as the result of an earlier one is dropped.
void CLinkLabel::OpenLink(const std::string& address, plat::ShowCommand) {
  plat::CancelOpenUrl(m_nOpenTicket);
  m_nOpenTicket = plat::OpenUrl(address, [this](int result) {
    m_nOpenTicket = 0;
    OnLinkOpened(result);
  });
}

std::string CLinkLabel::LinkErrorText(int code) {
  switch (code) {
    case 0:
      return "The operating system is out\nof memory or resources.";
    case 2:
      return "The specified file was not found.";
    case 3:
      return "The specified path was not found.";
    case 5:
      return "The operating system denied\naccess to the specified file.";
    case 8:
      return "There was not enough memory to complete the operation.";
    case 11:
      return "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
    case 26:
      return "A sharing violation occurred. ";
    case 27:
      return "The filename association is\nincomplete or invalid.";
    case 28:
      return "The DDE transaction could not\nbe completed because the request timed out.";
    case 29:
      return "The DDE transaction failed.";
    case 30:
      return "The DDE transaction could not\nbe completed because other DDE transactions\n"
             "were being processed.";
    case 31:
      return "There is no application associated\nwith the given filename extension.";
    case 32:
      return "The specified dynamic-link library was not found.";
    default: {
      char text[64];
      std::snprintf(text, sizeof text, "Unknown Error (%d) occurred.", code);
      return text;
    }
  }
}

std::string CLinkLabel::LinkErrorMessage(int code) {
  return "Unable to open hyperlink:\n\n" + LinkErrorText(code);
}

void CLinkLabel::ShowLinkError(int code) {
  plat::MessageBox::ShowWithIcon(this, LinkErrorMessage(code), res::kAppName,
                                 plat::MessageIcon::kExclamation);
}
