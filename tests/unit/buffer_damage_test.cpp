// Which pixels each of a surface's buffers must take to hold the picture, as the compositor hands
// the buffers back in any order.
#include "platform/wayland/buffer_damage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using plat::BufferDamage;
using plat::WaylandRect;

// Paints what a buffer takes onto its pixels from the picture: after every Take, the buffer
// must equal the picture.
struct Model {
  int width, height;
  std::vector<int> picture;
  std::vector<std::vector<int>> buffers;

  Model(int w, int h) : width(w), height(h), picture(static_cast<std::size_t>(w * h), 0) {}
  void Change(const std::vector<WaylandRect>& rects, int value) {
    for (const WaylandRect& r : rects) {
      for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, height); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, width); ++x)
          picture[static_cast<std::size_t>(y * width + x)] = value;
    }
  }
  void Take(int buffer, const std::vector<WaylandRect>& rects) {
    if (buffers.size() <= static_cast<std::size_t>(buffer))
      buffers.resize(static_cast<std::size_t>(buffer) + 1,
                     std::vector<int>(picture.size(), -1));  // -1: nothing written yet
    for (const WaylandRect& r : rects) {
      for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
          const std::size_t i = static_cast<std::size_t>(y * width + x);
          buffers[static_cast<std::size_t>(buffer)][i] = picture[i];
        }
    }
  }
};

TEST(BufferDamage, EveryBufferTakenHoldsThePictureWhateverOrderTheyComeBackIn) {
  struct Case {
    const char* name;
    std::vector<int> order;  // the buffer each frame is written into
  };
  const Case cases[] = {
      {"one buffer, released at once", {0, 0, 0, 0, 0, 0}},
      {"two in turn", {0, 1, 0, 1, 0, 1}},
      {"three, one kept long", {0, 1, 2, 1, 2, 0, 1, 0}},
      {"a buffer left out for many frames", {0, 1, 1, 1, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BufferDamage damage;
    damage.Reset(40, 30);
    Model model(40, 30);
    int made = 0;
    for (std::size_t frame = 0; frame < c.order.size(); ++frame) {
      const int value = static_cast<int>(frame) + 1;
      // A whole first frame, then a moving block, an edge strip partly outside the picture
      // and, at frame 3, nothing.
      std::vector<WaylandRect> changed;
      if (frame == 0) {
        changed = {{0, 0, 40, 30}};
      } else if (frame != 3) {
        changed = {{static_cast<int>(frame) * 3, 5, 6, 4}, {-4, 28, 10, 6}};
      }
      model.Change(changed, value);
      damage.Changed(changed);
      while (made <= c.order[frame]) {
        EXPECT_EQ(damage.Add(), made);
        ++made;
      }
      model.Take(c.order[frame], damage.Take(c.order[frame]));
      EXPECT_EQ(model.buffers[static_cast<std::size_t>(c.order[frame])], model.picture)
          << "frame " << frame;
    }
  }
}

TEST(BufferDamage, TakesOnlyWhatChangedAndTheWholeOncePastItsMostRectangles) {
  BufferDamage damage;
  damage.Reset(100, 100);
  damage.Add();
  EXPECT_EQ(damage.Take(0).size(), 1u);  // new: the whole picture
  damage.Changed({{10, 10, 5, 5}, {12, 12, 2, 2}, {-20, -20, 5, 5}});
  // The second lies in the first, the third outside the picture.
  const std::vector<WaylandRect> taken = damage.Take(0);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].x, 10);
  EXPECT_EQ(damage.Take(0).size(), 0u);  // nothing since
  for (std::size_t i = 0; i <= BufferDamage::kMostRects; ++i)
    damage.Changed({{static_cast<int>(i % 100), static_cast<int>(i / 100), 1, 1}});
  const std::vector<WaylandRect> whole = damage.Take(0);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].width, 100);
  EXPECT_EQ(whole[0].height, 100);
}

}  // namespace
