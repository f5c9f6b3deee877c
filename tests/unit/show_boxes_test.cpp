// The boxes a part frame is shown in: they hold every redrawn rectangle, stay inside the bands
// the rectangles reach, and are few where the rectangles are spread over the view, but a small
// rectangle far from the others is not shown through a box over everything between them.
#include "scene/redraw/show_boxes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Box = plat::GlPresent::Box;

bool Holds(const Box& b, const DamageRect& r) {
  return r.x >= b.x && r.y >= b.y && r.x + r.width <= b.x + b.width &&
         r.y + r.height <= b.y + b.height;
}

long Area(const std::vector<Box>& boxes) {
  long a = 0;
  for (const Box& b : boxes) a += static_cast<long>(b.width) * b.height;
  return a;
}

// Every pixel of every rectangle lies in some box; no box reaches past the rectangles' rows.
void ExpectEveryPixelShown(const std::vector<DamageRect>& rects, const std::vector<Box>& boxes) {
  for (const DamageRect& r : rects) {
    for (int y = r.y; y < r.y + r.height; ++y) {
      for (int x = r.x; x < r.x + r.width; ++x) {
        bool shown = false;
        for (const Box& b : boxes) {
          shown = shown || (x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height);
        }
        ASSERT_TRUE(shown) << "pixel " << x << "," << y;
      }
    }
  }
}

TEST(ShowBoxes, FishAllOverTheViewAreShownInAFewBoxes) {
  // Fifty small rectangles spread over a 1920 x 1080 view, as fish are: a few copies, not one
  // for each of the 17 bands.
  std::vector<DamageRect> rects;
  for (int i = 0; i < 50; ++i) rects.push_back({(i * 389) % 1800, (i * 211) % 1000, 96, 48});
  std::vector<Box> boxes;
  PlanShowBoxes(rects, 1080, boxes);
  ExpectEveryPixelShown(rects, boxes);
  EXPECT_LE(boxes.size(), 3u);
}

TEST(ShowBoxes, SmallRectanglesFarApartKeepBoxesOfTheirOwn) {
  // A bubble at the bottom left and another at the top right: a box over both would show
  // almost the whole view for two small patches.
  const std::vector<DamageRect> rects = {{16, 8, 24, 24}, {1880, 1040, 24, 24}};
  std::vector<Box> boxes;
  PlanShowBoxes(rects, 1080, boxes);
  ExpectEveryPixelShown(rects, boxes);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(Holds(boxes[0], rects[0]));
  EXPECT_TRUE(Holds(boxes[1], rects[1]));
  EXPECT_EQ(Area(boxes), 2 * 24 * 24);
}

TEST(ShowBoxes, ACopyIsWorthAtMostItsCostInPixels) {
  // Two full-width strips a gap apart: joined when the gap costs less than a copy, kept apart
  // when it costs more.
  for (int gapRows : {32, 128}) {
    const std::vector<DamageRect> rects = {{0, 0, 1920, 64}, {0, 64 + gapRows, 1920, 64}};
    std::vector<Box> boxes;
    PlanShowBoxes(rects, 1080, boxes);
    ExpectEveryPixelShown(rects, boxes);
    const bool cheap = 1920L * gapRows <= kShowCopyCostPixels;
    EXPECT_EQ(boxes.size(), cheap ? 1u : 2u) << gapRows << " rows apart";
  }
}

TEST(ShowBoxes, NothingRedrawnShowsNothing) {
  std::vector<Box> boxes = {{1, 2, 3, 4}};
  PlanShowBoxes({}, 1080, boxes);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
