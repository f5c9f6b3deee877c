// What PreCreateWindow may change before a window is made: styles, rectangle, text and the
// window class (class styles, cursor, background).
#pragma once
#include <cstdint>
#include <string>

#include "platform/draw2d/colour.h"
#include "platform/draw2d/rect.h"
#include "platform/toolkit/cursor.h"

namespace plat {

class Window;

// Window style bits.
enum WindowStyle : uint32_t {
  kStyleChild = 1u << 0,
  kStyleVisible = 1u << 1,
  kStyleDisabled = 1u << 2,
  kStyleBorder = 1u << 3,
  kStyleCaption = 1u << 4,
  kStyleSysMenu = 1u << 5,
  kStyleMinimizeBox = 1u << 6,
  kStyleMaximizeBox = 1u << 7,
  kStyleThickFrame = 1u << 8,
  kStyleTabStop = 1u << 9,
  kStyleOverlappedWindow =
      kStyleCaption | kStyleSysMenu | kStyleThickFrame | kStyleMinimizeBox | kStyleMaximizeBox,
};

// Extended style bits. A top-level window with kExStylePopupMenu or kExStyleToolTip becomes a
// borderless window of that kind (no task-bar entry, placed exactly where asked).
enum WindowExStyle : uint32_t {
  kExStyleClientEdge = 1u << 0,
  kExStylePopupMenu = 1u << 1,
  kExStyleToolTip = 1u << 2,
  kExStyleTopmost = 1u << 3,
};

// Class style bits.
enum ClassStyle : uint32_t {
  kClassDblClks = 1u << 0,  // double clicks arrive as kMsgLButtonDblClk / kMsgRButtonDblClk
  kClassHRedraw = 1u << 1,  // a change of width repaints the whole window
  kClassVRedraw = 1u << 2,  // a change of height repaints the whole window
};

struct WindowClass {
  uint32_t style = 0;                      // ClassStyle bits
  CursorKind cursor = CursorKind::kArrow;  // shown while the mouse is over the window
  bool hasBackground = false;              // OnEraseBkgnd fills with `background`
  Colour background = sys::kWindow;
};

struct CreateStruct {
  uint32_t style = 0;    // WindowStyle bits
  uint32_t exStyle = 0;  // WindowExStyle bits
  Rect rect;             // in the parent's client pixels; screen pixels for a top-level window
  Window* parent = nullptr;
  int id = 0;
  std::string text;
  WindowClass wndClass;
};

}  // namespace plat
