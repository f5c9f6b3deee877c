// The owner-drawn menu item's size and its two looks, checked on the pixels it paints with
// a small stand-in icon installed as resource 180.
#include "controls/owner_draw_menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/draw2d/memory_dc.h"
#include "platform/os/resources.h"

namespace {

using plat::Colour;
using plat::Rect;

constexpr Colour kIconColour = plat::Rgb(255, 0, 0);
// The item's colours written out on their own, not taken from the code under test.
constexpr Colour kStrip = plat::Rgb(219, 216, 209);
constexpr Colour kTextArea = plat::Rgb(249, 248, 247);
constexpr Colour kSelected = plat::Rgb(177, 185, 207);

// A 2 x 2 32-bit BMP file, opaque red.
std::vector<unsigned char> RedIconBmp() {
  std::vector<unsigned char> bmp(14 + 40 + 16, 0);
  auto put32 = [&bmp](std::size_t at, uint32_t v) { std::memcpy(&bmp[at], &v, 4); };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(2, static_cast<uint32_t>(bmp.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, 2);
  put32(22, 2);
  bmp[26] = 1;
  bmp[28] = 32;
  put32(34, 16);
  for (int i = 0; i < 4; ++i) put32(54 + 4 * i, 0xFFFF0000u);  // BGRA bytes 00 00 FF FF
  return bmp;
}

class OwnerDrawMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    icon_ = RedIconBmp();
    entries_[0] = plat::ResourceEntry{"ICON", 180, 0, icon_.data(), icon_.size()};
    plat::Resources::Install(entries_, 1);
  }
  void TearDown() override { plat::Resources::Install(nullptr, 0); }

  void Paint(plat::MemoryDc& dc, uint32_t state, const MenuItemRecord* record) {
    dc.FillRect(Rect{0, 0, 140, 48}, plat::Rgb(1, 2, 3));
    dc.SetTextColour(plat::Rgb(0, 0, 0));
    plat::DrawItemStruct item;
    item.dc = &dc;
    item.item = Rect{0, 0, 140, 48};
    item.state = state;
    item.itemData = reinterpret_cast<uintptr_t>(record);
    menu.DrawItem(item);
  }

  std::vector<unsigned char> icon_;
  plat::ResourceEntry entries_[1];
  COwnerDrawMenu menu;
  MenuItemRecord record{180, 180, "  Add/Delete Fish"};
};

TEST_F(OwnerDrawMenuTest, EveryItemIs140By48) {
  plat::MeasureItemStruct m;
  m.itemData = reinterpret_cast<uintptr_t>(&record);
  menu.MeasureItem(m);
  EXPECT_EQ(m.itemWidth, 140);
  EXPECT_EQ(m.itemHeight, 48);
}

TEST_F(OwnerDrawMenuTest, NormalItem) {
  plat::MemoryDc dc(140, 48);
  Paint(dc, 0, &record);
  EXPECT_EQ(dc.GetPixel(0, 0), kStrip);
  EXPECT_EQ(dc.GetPixel(24, 47), kStrip);
  EXPECT_EQ(dc.GetPixel(139, 0), kTextArea);
  EXPECT_EQ(dc.GetPixel(2, 2), kStrip);
  EXPECT_EQ(dc.GetPixel(3, 3), kIconColour);  // the icon at (3, 3), 24 x 24
  EXPECT_EQ(dc.GetPixel(26, 26), kIconColour);
  EXPECT_EQ(dc.GetPixel(27, 27), kTextArea);
  // The text starts 8 pixels into the text area, in the current text colour.
  int firstInk = -1;
  for (int x = 27; x < 140 && firstInk < 0; ++x)
    for (int y = 0; y < 48; ++y)
      if (dc.GetPixel(x, y) == plat::Rgb(0, 0, 0)) {
        firstInk = x;
        break;
      }
  EXPECT_GE(firstInk, 33);
  EXPECT_LT(firstInk, 60);
}

TEST_F(OwnerDrawMenuTest, SelectedItemIsFramedTintedAndItsIconMovesUpLeft) {
  plat::MemoryDc dc(140, 48);
  Paint(dc, plat::kItemSelected, &record);
  for (const plat::Point p : {plat::Point{0, 0}, plat::Point{139, 0}, plat::Point{0, 47},
                              plat::Point{139, 47}, plat::Point{70, 0}})
    EXPECT_EQ(dc.GetPixel(p.x, p.y), plat::Rgb(0, 0, 0)) << p.x << "," << p.y;
  EXPECT_EQ(dc.GetPixel(1, 1), kSelected);
  EXPECT_EQ(dc.GetPixel(138, 46), kSelected);
  EXPECT_EQ(dc.GetPixel(2, 2), kIconColour);
  EXPECT_EQ(dc.GetPixel(25, 25), kIconColour);
  EXPECT_EQ(dc.GetPixel(26, 26), kSelected);
}

TEST_F(OwnerDrawMenuTest, MissingIconOrDataDrawsLess) {
  plat::MemoryDc dc(140, 48);
  MenuItemRecord noIcon{999, 999, "  Exit"};
  Paint(dc, 0, &noIcon);
  EXPECT_EQ(dc.GetPixel(3, 3), kStrip);
  Paint(dc, plat::kItemSelected, nullptr);
  EXPECT_EQ(dc.GetPixel(0, 0), plat::Rgb(1, 2, 3));  // an item without data stays unpainted
  EXPECT_EQ(dc.GetPixel(70, 24), plat::Rgb(1, 2, 3));
}

}  // namespace
