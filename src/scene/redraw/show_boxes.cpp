// PlanShowBoxes: one box a band, then neighbours joined where a copy costs more than the pixels.
#include "scene/redraw/show_boxes.h"

#include <algorithm>

namespace {

using Box = plat::GlPresent::Box;

long Area(const Box& b) { return static_cast<long>(b.width) * b.height; }

Box Joined(const Box& a, const Box& b) {
  const int left = std::min(a.x, b.x), bottom = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width);
  const int top = std::max(a.y + a.height, b.y + b.height);
  return {left, bottom, right - left, top - bottom};
}

}  // namespace

void PlanShowBoxes(const std::vector<DamageRect>& rects, int height, std::vector<Box>& boxes) {
  boxes.clear();
  for (int y0 = 0; y0 < height; y0 += kShowBandRows) {
    const int y1 = y0 + kShowBandRows;
    int left = 0, right = 0, bottom = 0, top = 0;
    bool any = false;
    for (const DamageRect& r : rects) {
      const int rb = std::max(r.y, y0), rt = std::min(r.y + r.height, y1);
      if (rb >= rt) continue;
      if (!any || r.x < left) left = r.x;
      if (!any || r.x + r.width > right) right = r.x + r.width;
      if (!any || rb < bottom) bottom = rb;
      if (!any || rt > top) top = rt;
      any = true;
    }
    if (!any) continue;
    const Box band{left, bottom, right - left, top - bottom};
    // The bands come bottom to top; the box below grows over this band's while that is cheap.
    if (!boxes.empty()) {
      Box& below = boxes.back();
      const Box joined = Joined(below, band);
      if (Area(joined) - Area(below) - Area(band) <= kShowCopyCostPixels) {
        below = joined;
        continue;
      }
    }
    boxes.push_back(band);
  }
}
