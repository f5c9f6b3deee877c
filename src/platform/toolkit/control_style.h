// Style bits of the platform's controls. A control's own bits sit above the window style bits:
// ControlStyle(kButtonOwnerDraw) | kStyleTabStop, say.
#pragma once
#include <cstdint>

namespace plat {

constexpr uint32_t kControlStyleShift = 16;
constexpr uint32_t ControlStyle(uint32_t bits) { return bits << kControlStyleShift; }
constexpr uint32_t ControlStyleOf(uint32_t windowStyle) {
  return windowStyle >> kControlStyleShift;
}

// Buttons: one type in the low four bits.
enum ButtonStyle : uint32_t {
  kButtonPush = 0x0,
  kButtonDefPush = 0x1,  // the dialog's default button: Return clicks it
  kButtonCheckBox = 0x2,
  kButtonAutoCheckBox = 0x3,  // a click toggles the check
  kButtonOwnerDraw = 0xB,     // the button's DrawItem paints it
  kButtonTypeMask = 0xF,
};

// Static texts.
enum StaticStyle : uint32_t {
  kStaticLeft = 0x0,
  kStaticCenter = 0x1,
  kStaticRight = 0x2,
  kStaticAlignMask = 0x3,
  kStaticNotify = 0x100,       // clicks reach the parent as kStaticClicked notifications
  kStaticCenterImage = 0x200,  // one line, centred vertically
};

// Notification codes in the high word of a command's wParam.
enum ControlNotify : uint32_t {
  kButtonClicked = 0,
  kStaticClicked = 0,
};

}  // namespace plat
