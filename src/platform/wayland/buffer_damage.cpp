// BufferDamage: a list of rectangles for each buffer, until there are so many that the whole is
// cheaper.
#include "platform/wayland/buffer_damage.h"

#include <algorithm>

namespace plat {

void BufferDamage::Reset(int width, int height) {
  width_ = width;
  height_ = height;
  lags_.clear();
}

int BufferDamage::Add() {
  lags_.emplace_back();
  return static_cast<int>(lags_.size()) - 1;
}

void BufferDamage::Changed(const std::vector<WaylandRect>& rects) {
  for (const WaylandRect& r : rects) {
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.width, width_), y1 = std::min(r.y + r.height, height_);
    if (x1 <= x0 || y1 <= y0) continue;
    const WaylandRect clipped{x0, y0, x1 - x0, y1 - y0};
    const bool whole = x0 == 0 && y0 == 0 && x1 == width_ && y1 == height_;
    for (Lag& lag : lags_) {
      if (lag.whole) continue;
      // What a rectangle already taken holds (the same tiles again, for a fish that stays)
      // is not taken twice.
      const bool held = std::any_of(lag.rects.begin(), lag.rects.end(), [&](const WaylandRect& h) {
        return h.x <= x0 && h.y <= y0 && h.x + h.width >= x1 && h.y + h.height >= y1;
      });
      if (held) continue;
      if (whole || lag.rects.size() >= kMostRects) {
        lag.whole = true;
        lag.rects.clear();
      } else {
        lag.rects.push_back(clipped);
      }
    }
  }
}

std::vector<WaylandRect> BufferDamage::Take(int index) {
  Lag& lag = lags_.at(static_cast<std::size_t>(index));
  std::vector<WaylandRect> taken;
  if (lag.whole) {
    if (width_ > 0 && height_ > 0) taken.push_back({0, 0, width_, height_});
  } else {
    taken.swap(lag.rects);
  }
  lag.whole = false;
  lag.rects.clear();
  return taken;
}

}  // namespace plat
