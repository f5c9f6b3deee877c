// Colours as the aquarium writes them (0x00BBGGRR, red in the low byte) and the desktop's
// system colours with their classic values.
#pragma once
#include <cstdint>

namespace plat {

using Colour = std::uint32_t;  // 0x00BBGGRR

constexpr Colour Rgb(int r, int g, int b) {
  return static_cast<Colour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(Colour c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Colour c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Colour c) { return static_cast<int>((c >> 16) & 0xFF); }

// Surfaces hold 0xAARRGGBB words; these convert between the two orders.
constexpr std::uint32_t ToArgb(Colour c, int alpha = 255) {
  return (static_cast<std::uint32_t>(alpha & 0xFF) << 24) |
         (static_cast<std::uint32_t>(RedOf(c)) << 16) |
         (static_cast<std::uint32_t>(GreenOf(c)) << 8) | static_cast<std::uint32_t>(BlueOf(c));
}
constexpr Colour FromArgb(std::uint32_t argb) {
  return Rgb(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
             static_cast<int>(argb & 0xFF));
}

// System colours of the classic desktop scheme.
namespace sys {
constexpr Colour kButtonFace = Rgb(192, 192, 192);
constexpr Colour kButtonText = Rgb(0, 0, 0);
constexpr Colour kButtonHighlight = Rgb(255, 255, 255);  // light edge of a raised frame
constexpr Colour kButtonShadow = Rgb(128, 128, 128);     // dark edge of a raised frame
constexpr Colour kButtonLight = Rgb(223, 223, 223);
constexpr Colour kButtonDarkShadow = Rgb(0, 0, 0);
constexpr Colour kGrayText = Rgb(128, 128, 128);
constexpr Colour kHighlight = Rgb(0, 0, 128);  // selection, and the link text under the mouse
constexpr Colour kHighlightText = Rgb(255, 255, 255);
constexpr Colour kWindow = Rgb(255, 255, 255);
constexpr Colour kWindowText = Rgb(0, 0, 0);
constexpr Colour kWindowFrame = Rgb(0, 0, 0);
constexpr Colour kMenu = Rgb(192, 192, 192);
constexpr Colour kMenuText = Rgb(0, 0, 0);
constexpr Colour kInfoBackground = Rgb(255, 255, 225);  // tooltips
constexpr Colour kInfoText = Rgb(0, 0, 0);
constexpr Colour kActiveCaption = Rgb(0, 0, 128);
constexpr Colour kCaptionText = Rgb(255, 255, 255);
}  // namespace sys

}  // namespace plat
