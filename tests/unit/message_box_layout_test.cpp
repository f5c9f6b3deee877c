// Message box layout: the text decides the size, the OK button sits centred below it, and a
// box never grows past the width it is given; an icon stands left of the text, and is drawn.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/draw2d/font.h"
#include "platform/draw2d/memory_dc.h"
#include "platform/toolkit/message_box.h"
#include "platform/toolkit/message_icon.h"

namespace {

TEST(MessageBoxLayout, TextSizesTheBoxAndTheButtonSitsBelowIt) {
  const plat::Font& font = plat::Font::DialogFont();
  ASSERT_TRUE(font.IsOpen());
  const auto one = plat::MessageBox::LayoutFor("Error Find TempPath.", font, 1000);
  const auto three = plat::MessageBox::LayoutFor("first\nsecond\nthird", font, 1000);
  const auto wide = plat::MessageBox::LayoutFor(std::string(120, 'W'), font, 1000);
  const auto capped = plat::MessageBox::LayoutFor(std::string(400, 'W'), font, 300);

  EXPECT_EQ(three.text.Height(), 3 * font.Height());
  EXPECT_EQ(three.client.cy - one.client.cy, 2 * font.Height());
  EXPECT_GT(wide.client.cx, one.client.cx);
  EXPECT_EQ(capped.client.cx, 300);
  for (const auto& l : {one, three, wide, capped}) {
    EXPECT_GE(l.text.Width(), 0);
    EXPECT_GT(l.button.top, l.text.bottom);
    EXPECT_LT(l.button.bottom, l.client.cy);
    EXPECT_LE(std::abs(l.button.left + l.button.right - l.client.cx), 1);  // centred
  }
}

TEST(MessageBoxLayout, IconStandsLeftOfTheTextAboveTheButton) {
  const plat::Font& font = plat::Font::DialogFont();
  ASSERT_TRUE(font.IsOpen());
  const std::string text = "Unable to open hyperlink:\n\nThe DDE transaction failed.";
  const auto plain = plat::MessageBox::LayoutFor(text, font, 1000);
  const auto warned =
      plat::MessageBox::LayoutFor(text, font, 1000, plat::MessageIcon::kExclamation);
  EXPECT_TRUE(plain.icon.IsEmpty());
  EXPECT_EQ(warned.icon.Width(), 32);
  EXPECT_EQ(warned.icon.Height(), 32);
  EXPECT_EQ(warned.icon.left, 12);
  EXPECT_GE(warned.text.left, warned.icon.right + 8);
  EXPECT_EQ(warned.text.Width(), plain.text.Width());
  EXPECT_EQ(warned.client.cx, plain.client.cx + warned.text.left - plain.text.left);
  EXPECT_GT(warned.button.top, warned.icon.bottom);
  // A one-line text is centred on the taller icon.
  const auto one = plat::MessageBox::LayoutFor("x", font, 1000, plat::MessageIcon::kExclamation);
  EXPECT_GT(one.button.top, one.icon.bottom);
  EXPECT_LE(std::abs((one.text.top + one.text.bottom) - (one.icon.top + one.icon.bottom)), 1);
}

// The exclamation mark in its triangle, in the 32-pixel square and nowhere else.
TEST(MessageBoxLayout, ExclamationIconIsAYellowTriangleWithABlackMark) {
  constexpr plat::Colour kGround = plat::Rgb(192, 192, 192);
  constexpr plat::Colour kYellow = plat::Rgb(255, 255, 0);
  constexpr plat::Colour kBlack = plat::Rgb(0, 0, 0);
  plat::MemoryDc dc(64, 64);
  dc.FillRect(plat::Rect{0, 0, 64, 64}, kGround);
  plat::DrawMessageIcon(dc, 10, 20, plat::MessageIcon::kExclamation);
  int yellow = 0, black = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const plat::Colour c = dc.GetPixel(x, y);
      const bool inside = x >= 10 && x < 42 && y >= 20 && y < 52;
      if (!inside) {
        ASSERT_EQ(c, kGround) << x << "," << y;
      }
      yellow += c == kYellow;
      black += c == kBlack;
    }
  EXPECT_GT(yellow, 250);
  EXPECT_GT(black, 60);
  EXPECT_EQ(dc.GetPixel(10 + 15, 20 + 14), kBlack);   // the bar
  EXPECT_EQ(dc.GetPixel(10 + 15, 20 + 25), kBlack);   // the dot
  EXPECT_EQ(dc.GetPixel(10 + 15, 20 + 23), kYellow);  // between them
  EXPECT_EQ(dc.GetPixel(10 + 8, 20 + 26), kYellow);   // beside the mark
  EXPECT_EQ(dc.GetPixel(10 + 0, 20 + 0), kGround);    // outside the triangle's slope
  EXPECT_EQ(dc.GetPixel(10 + 16, 20 + 30), kBlack);   // its base

  plat::MemoryDc none(40, 40);
  none.FillRect(plat::Rect{0, 0, 40, 40}, kGround);
  plat::DrawMessageIcon(none, 0, 0, plat::MessageIcon::kNone);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(none.GetPixel(x, y), kGround);
}

}  // namespace
