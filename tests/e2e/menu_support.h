// The right-click menu as the screen shows it, for the tests that open it: where its items
// land, their colours, and a wait for a pixel to show (or stop showing) a colour.
#pragma once
#include <chrono>
#include <cstdint>
#include <thread>

#include "harness.h"

namespace e2e {

// The menu's item colours as the screen shows them (0xRRGGBB).
constexpr std::uint32_t kMenuStrip = 0xDBD8D1;
constexpr std::uint32_t kMenuTextArea = 0xF9F8F7;
constexpr std::uint32_t kMenuSelected = 0xB1B9CF;

// Where the menu lands when opened at (x, y): its items start inside a 2-pixel border and
// are 140 x 48 each.
struct MenuAt {
  int x, y;
  int ItemX() const { return x + 2 + 70; }
  int ItemY(int i) const { return y + 2 + 48 * i + 24; }
  int StripX() const { return x + 2 + 1; }
  int StripY(int i) const { return y + 2 + 48 * i + 46; }
};

// Waits until the pixel shows (or, with `equal` false, stops showing) the colour.
inline bool WaitForPixel(Session& s, int x, int y, std::uint32_t rgb, bool equal, Ms timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const Image image = s.Capture();
    if (image.ok() && (image.At(x, y) == rgb) == equal) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(Ms{50});
  }
}

}  // namespace e2e
