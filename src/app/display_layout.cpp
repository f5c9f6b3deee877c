// LayOutDisplays: the displays SDL reports turned into the program's windows.
#include "app/display_layout.h"

#include <algorithm>

namespace {

// Shared edges count as inside, so two displays with identical bounds each lie inside the other.
bool Inside(const plat::Rect& inner, const plat::Rect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

plat::Rect CentredWindow(const plat::Rect& display) {
  // On a display 1920 wide the margin is (1920 - 1280) / 2 = 320; on one 1024 wide the difference
  // is negative, so the window starts at the display's left edge and runs past its right.
  const int x = display.left + std::max(0, (display.Width() - kWindowedWidth) / 2);
  const int y = display.top + std::max(0, (display.Height() - kWindowedHeight) / 2);
  return {x, y, x + kWindowedWidth, y + kWindowedHeight};
}

std::string NoSuchDisplay(int n, std::size_t count) {
  std::string text =
      "--display " + std::to_string(n) + ": there is no display " + std::to_string(n) + " (";
  if (count == 0) return text + "no display was found)";
  if (count == 1) return text + "there is only display 0)";
  return text + "the displays are 0 to " + std::to_string(count - 1) + ")";
}

}  // namespace

bool LayOutDisplays(const std::vector<plat::Rect>& displays, std::optional<int> only, bool windowed,
                    std::vector<WindowPlacement>* out, std::string* error) {
  std::vector<WindowPlacement> windows;
  // This check keeps displays[home] below in range. An empty list refuses every N, so the empty
  // case further down is reached only without one.
  if (only && (*only < 0 || static_cast<std::size_t>(*only) >= displays.size())) {
    *error = NoSuchDisplay(*only, displays.size());
    return false;
  }
  const int home = only.value_or(0);
  if (displays.empty()) {
    windows.push_back(WindowPlacement{0, windowed ? CentredWindow(plat::Rect{}) : plat::Rect{}});
  } else if (windowed) {
    windows.push_back(WindowPlacement{home, CentredWindow(displays[home])});
  } else {
    windows.push_back(WindowPlacement{home, displays[home]});
    for (int i = 0; !only && i < static_cast<int>(displays.size()); ++i) {
      if (i == home || displays[i].IsEmpty()) continue;
      // Only earlier displays are compared, so the first of two identical ones keeps its window,
      // and a small display listed before a larger one that covers it keeps its own too.
      const bool shown =
          std::any_of(displays.begin(), displays.begin() + i,
                      [&](const plat::Rect& earlier) { return Inside(displays[i], earlier); });
      if (!shown) windows.push_back(WindowPlacement{i, displays[i]});
    }
  }
  *out = windows;
  return true;
}
