// Message box layout: the text decides the size, the OK button sits centred below it, and a
// box never grows past the width it is given.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/font.h"
#include "platform/message_box.h"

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

}  // namespace
