// Fonts found through fontconfig, the DejaVu fallback, the no-font state and dialog units.
#include "platform/draw2d/font.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace plat {
namespace {

TEST(Font, DialogFontIsASansFaceOnAThirteenPixelLine) {
  const Font& font = Font::DialogFont();
  ASSERT_TRUE(font.IsOpen());
  EXPECT_FALSE(font.Path().empty());
  EXPECT_EQ(font.Height(), kDialogBaseUnitY);
  EXPECT_GT(font.Ascent(), 0);
  EXPECT_LT(font.Ascent(), font.Height());
  const Size add = font.Measure("Add");
  EXPECT_GT(add.cx, 10);
  EXPECT_LT(add.cx, 30);
  EXPECT_EQ(add.cy, font.Height());
  EXPECT_EQ(font.Measure("").cx, 0);
  EXPECT_EQ(font.Measure("").cy, font.Height());
  // The average character is about one horizontal base unit wide.
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  EXPECT_NEAR(font.Measure(alphabet).cx / 52.0, kDialogBaseUnitX, 1.5);
}

TEST(Font, BoldAndUnderlinedVariantsFromADescription) {
  const Font& regular = Font::DialogFont();
  FontDesc desc = regular.Describe();
  desc.bold = true;
  const Font bold(desc);
  ASSERT_TRUE(bold.IsOpen());
  EXPECT_TRUE(bold.Describe().bold);
  EXPECT_GT(bold.Measure("Add/Delete Fish").cx, regular.Measure("Add/Delete Fish").cx);

  desc = regular.Describe();
  desc.underline = true;
  Font underlined(desc);
  ASSERT_TRUE(underlined.IsOpen());
  EXPECT_TRUE(underlined.Describe().underline);
  EXPECT_EQ(underlined.Height(), regular.Height());

  // Moving hands the face over.
  Font moved(std::move(underlined));
  EXPECT_TRUE(moved.IsOpen());
  EXPECT_FALSE(underlined.IsOpen());
}

TEST(Font, NoFontMeasuresZero) {
  Font none;
  EXPECT_FALSE(none.IsOpen());
  EXPECT_EQ(none.Height(), 0);
  EXPECT_EQ(none.Measure("Add").cx, 0);
  EXPECT_EQ(none.Measure("Add").cy, 0);

  Font bad;
  EXPECT_FALSE(bad.OpenFile("/nonexistent/face.ttf", Font::DialogFontDesc()));
  EXPECT_FALSE(bad.IsOpen());
  EXPECT_TRUE(bad.Path().empty());
  // A file that is not a font.
  EXPECT_FALSE(bad.OpenFile("/etc/hostname", Font::DialogFontDesc()));
  EXPECT_EQ(bad.Measure("Add").cx, 0);
}

// With a fontconfig configuration that knows no fonts, the face comes from DejaVu's path.
// Runs in a fresh process: fontconfig reads its configuration once.
TEST(FontDeathTest, FallsBackToDejaVuWhenFontconfigFindsNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  char dir[] = "/tmp/qf-font-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string conf = std::string(dir) + "/fonts.conf";
  FILE* f = std::fopen(conf.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fprintf(f, "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n",
               dir);
  std::fclose(f);
  EXPECT_EXIT(
      {
        setenv("FONTCONFIG_FILE", conf.c_str(), 1);
        const Font font(Font::DialogFontDesc());
        const bool ok = font.IsOpen() &&
                        font.Path() == "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" &&
                        font.Height() == kDialogBaseUnitY;
        std::fprintf(stderr, "path=%s\n", font.Path().c_str());
        std::exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "path=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  std::remove(conf.c_str());
  rmdir(dir);
}

TEST(DialogUnits, ConvertLikeTheDialogLayout) {
  struct Case {
    int units, x, y;
  };
  // x * 6 / 4 and y * 13 / 8, rounded to the nearest pixel.
  const Case cases[] = {{0, 0, 0},    {1, 2, 2},    {2, 3, 3},       {4, 6, 7},       {8, 12, 13},
                        {27, 41, 44}, {15, 23, 24}, {334, 501, 543}, {345, 518, 561}, {-3, -5, -5}};
  for (const Case& c : cases) {
    EXPECT_EQ(DialogUnitsToPixelsX(c.units), c.x) << c.units;
    EXPECT_EQ(DialogUnitsToPixelsY(c.units), c.y) << c.units;
  }
  // The Add button of the fish dialog: 121, 324, 27 x 15 units.
  const Rect add = DialogUnitsToPixels(Rect{121, 324, 121 + 27, 324 + 15});
  EXPECT_EQ(add, (Rect{182, 527, 222, 551}));
}

}  // namespace
}  // namespace plat
