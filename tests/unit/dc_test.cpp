// The software drawing context: pens, shapes, raster modes, clipping, text and blits.
#include "platform/draw2d/dc.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/draw2d/memory_dc.h"

namespace plat {
namespace {

// Draws into small in-memory contexts and reads the pixels back to check which were painted, and
// in what colour. CountColour and InkBox turn a drawing into a number or a bounding box that can
// be worked out by hand, while PaintPattern and Snapshot serve the invert tests, which compare
// whole pictures before and after. Text tests share a fixture that skips them when the dialog font
// cannot be opened. The closing tests draw on SDL surfaces and then put the primitives together in
// one PNG, where only the writing of the file is checked.
constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kBlack = Rgb(0, 0, 0);
constexpr Colour kRed = Rgb(255, 0, 0);
constexpr Colour kGreen = Rgb(0, 255, 0);
constexpr Colour kBlue = Rgb(0, 0, 255);

// Pixels of that colour in the box (logical coordinates).
int CountColour(const Dc& dc, const Rect& box, Colour colour) {
  int n = 0;
  // Right and bottom are exclusive, as in the other boxes here, so {0, 0, 10, 10} covers 100
  // pixels.
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) n += dc.GetPixel(x, y) == colour;
  return n;
}

// The smallest box (logical coordinates) holding every pixel of the clip box that differs
// from the background.
Rect InkBox(const Dc& dc, Colour background) {
  // Only the clip box is scanned, so a test that narrowed the clip has to reset it before it can
  // see ink elsewhere.
  const Rect clip = dc.ClipBox();
  // Starts inside out, left at the far right and so on, so that the first differing pixel sets all
  // four edges. A single pixel at (4, 6) gives {4, 6, 5, 7}.
  Rect ink{clip.right, clip.bottom, clip.left, clip.top};
  for (int y = clip.top; y < clip.bottom; ++y)
    for (int x = clip.left; x < clip.right; ++x)
      if (dc.GetPixel(x, y) != background) {
        ink.left = std::min(ink.left, x);
        ink.top = std::min(ink.top, y);
        // One past the pixel, since the right edge is exclusive.
        ink.right = std::max(ink.right, x + 1);
        ink.bottom = std::max(ink.bottom, y + 1);
      }
  // With no ink the box is still inside out; it becomes a plain Rect{} so that tests can compare
  // against that.
  return ink.IsEmpty() ? Rect{} : ink;
}

// A picture where neighbouring pixels differ, so a wrong raster operation shows.
void PaintPattern(Dc& dc) {
  for (int y = 0; y < dc.SurfaceHeight(); ++y)
    for (int x = 0; x < dc.SurfaceWidth(); ++x) dc.SetPixel(x, y, Rgb(x * 7, y * 5, x ^ y));
}

// Copies the raw 32-bit words row by row, so pixel (x, y) sits at index y * width + x. Comparing
// them also catches a change in the top byte, which is no part of the colour.
std::vector<std::uint32_t> Snapshot(const MemoryDc& dc) {
  std::vector<std::uint32_t> pixels;
  const Bitmap& b = dc.GetBitmap();
  for (int y = 0; y < b.Height(); ++y) pixels.insert(pixels.end(), b.Row(y), b.Row(y) + b.Width());
  return pixels;
}

TEST(DcPen, LineLeavesItsEndPointUnpainted) {
  struct Segment {
    Point from, to;
  };
  const Segment segments[] = {
      {{2, 5}, {20, 5}},   {{20, 5}, {2, 5}},  {{5, 2}, {5, 30}}, {{5, 30}, {5, 2}},
      {{1, 1}, {25, 25}},  {{25, 1}, {1, 25}}, {{3, 4}, {30, 9}}, {{3, 4}, {8, 31}},
      {{30, 30}, {2, 17}}, {{7, 7}, {7, 7}},
  };
  for (const Segment& s : segments) {
    // A fresh surface for each segment keeps the pixel count free of earlier lines.
    MemoryDc dc(32, 32);
    dc.FillRect({0, 0, 32, 32}, kWhite);
    dc.SelectPen(Pen::Solid(kRed));
    dc.MoveTo(s.from.x, s.from.y);
    dc.LineTo(s.to.x, s.to.y);
    SCOPED_TRACE(testing::Message() << "(" << s.from.x << "," << s.from.y << ") to (" << s.to.x
                                    << "," << s.to.y << ")");
    EXPECT_EQ(dc.GetPixel(s.to.x, s.to.y), kWhite);
    // A line takes one pixel per step along its longer axis, and leaving out the end point makes
    // the count equal to that distance: (3,4) to (30,9) paints 27 pixels, and (7,7) to itself
    // none.
    const int length = std::max(std::abs(s.to.x - s.from.x), std::abs(s.to.y - s.from.y));
    EXPECT_EQ(CountColour(dc, {0, 0, 32, 32}, kRed), length);
    // A segment of no length starts on its own unpainted end point, so there is no first pixel to
    // look for.
    if (length > 0) {
      EXPECT_EQ(dc.GetPixel(s.from.x, s.from.y), kRed);
    }
    // The position moves to the end although that pixel stays unpainted; the next LineTo starts
    // there and paints it.
    EXPECT_EQ(dc.CurrentPosition().x, s.to.x);
    EXPECT_EQ(dc.CurrentPosition().y, s.to.y);
  }
}

TEST(DcPen, JoinedSegmentsPaintEachCornerOnce) {
  // A closed path in invert mode: a corner painted twice would come back white.
  MemoryDc dc(40, 20);
  dc.FillRect({0, 0, 40, 20}, kWhite);
  // Inverting makes overlap visible, because a second pass over a pixel undoes the first.
  dc.SetRasterMode(RasterMode::kInvert);
  dc.MoveTo(10, 5);
  dc.LineTo(29, 5);
  dc.LineTo(29, 14);
  dc.LineTo(10, 14);
  dc.LineTo(10, 5);
  for (Point corner : {Point{10, 5}, Point{29, 5}, Point{29, 14}, Point{10, 14}})
    EXPECT_EQ(dc.GetPixel(corner.x, corner.y), kBlack) << corner.x << "," << corner.y;
  // The path spans columns 10 to 29 and rows 5 to 14, which is 20 by 10; the four corners belong
  // to two sides each, so 60 - 4 = 56 pixels.
  EXPECT_EQ(CountColour(dc, {0, 0, 40, 20}, kBlack), 2 * 20 + 2 * 10 - 4);
  EXPECT_EQ(InkBox(dc, kWhite), (Rect{10, 5, 30, 15}));
}

TEST(DcPen, NoPenMovesWithoutPainting) {
  MemoryDc dc(10, 10);
  dc.FillRect({0, 0, 10, 10}, kWhite);
  dc.SelectPen(Pen::None());
  dc.MoveTo(0, 0);
  dc.LineTo(9, 9);
  EXPECT_EQ(CountColour(dc, {0, 0, 10, 10}, kWhite), 100);
  // Without a pen the position must still advance, or a later LineTo would start from the wrong
  // place.
  EXPECT_EQ(dc.CurrentPosition().x, 9);
}

TEST(DcShape, RectangleOutlinesTheOuterPixelsAndFillsInside) {
  MemoryDc dc(20, 20);
  dc.FillRect({0, 0, 20, 20}, kWhite);
  dc.SelectPen(Pen::Solid(kRed));
  dc.SelectBrush(Brush::Solid(kGreen));
  dc.Rectangle({2, 3, 12, 9});
  // The box is 10 wide and 6 high, so its outline has 20 + 12 - 4 = 28 pixels. Counting over the
  // whole surface also shows that no red fell outside it.
  EXPECT_EQ(CountColour(dc, {0, 0, 20, 20}, kRed), 2 * 10 + 2 * 6 - 4);
  EXPECT_EQ(CountColour(dc, {3, 4, 11, 8}, kGreen), 8 * 4);
  EXPECT_EQ(dc.GetPixel(11, 8), kRed);
  EXPECT_EQ(dc.GetPixel(12, 9), kWhite);

  // Without a pen the brush stops one short of the right and bottom edges.
  dc.FillRect({0, 0, 20, 20}, kWhite);
  dc.SelectPen(Pen::None());
  dc.Rectangle({2, 3, 12, 9});
  // Columns 2 to 10 and rows 3 to 7 are left, 9 by 5 pixels. FillRect, in contrast, paints its box
  // up to the right and bottom edges.
  EXPECT_EQ(InkBox(dc, kWhite), (Rect{2, 3, 11, 8}));
  EXPECT_EQ(CountColour(dc, {0, 0, 20, 20}, kGreen), 9 * 5);

  // A hollow brush leaves the inside alone.
  dc.FillRect({0, 0, 20, 20}, kWhite);
  dc.SelectPen(Pen::Solid(kRed));
  dc.SelectBrush(Brush::Hollow());
  dc.Rectangle({2, 3, 12, 9});
  EXPECT_EQ(CountColour(dc, {3, 4, 11, 8}, kWhite), 8 * 4);
}

TEST(DcShape, EllipseStaysInsideItsBoxAndTouchesEverySide) {
  // Besides ordinary sizes these include boxes one and two pixels wide and long thin ones, where
  // rounding could lose a side or spill past it.
  const Rect boxes[] = {{0, 0, 100, 90}, {5, 5, 6, 6}, {3, 3, 5, 5},    {10, 20, 13, 70},
                        {1, 2, 80, 9},   {0, 0, 7, 8}, {40, 10, 41, 60}};
  for (const Rect& box : boxes) {
    for (bool pen : {true, false}) {
      SCOPED_TRACE(testing::Message() << "box " << box.left << "," << box.top << "," << box.right
                                      << "," << box.bottom << " pen " << pen);
      MemoryDc dc(110, 100);
      dc.FillRect({0, 0, 110, 100}, kWhite);
      dc.SelectPen(pen ? Pen::Solid(kRed) : Pen::None());
      dc.SelectBrush(Brush::Solid(kGreen));
      dc.Ellipse(box);
      Rect expected = box;
      // As with Rectangle, drawing without a pen gives up the last column and row. The boxes one
      // pixel wide then become empty, and nothing at all may be painted.
      if (!pen) {
        --expected.right;
        --expected.bottom;
      }
      EXPECT_EQ(InkBox(dc, kWhite), expected.IsEmpty() ? Rect{} : expected);
      // Mirror symmetry about both axes of the box.
      for (int y = expected.top; y < expected.bottom; ++y)
        for (int x = expected.left; x < expected.right; ++x) {
          // The mirror of x within an exclusive range: for 0 to 100, column 0 pairs with column
          // 99.
          const int mx = expected.left + expected.right - 1 - x;
          const int my = expected.top + expected.bottom - 1 - y;
          ASSERT_EQ(dc.GetPixel(x, y), dc.GetPixel(mx, y)) << x << "," << y;
          ASSERT_EQ(dc.GetPixel(x, y), dc.GetPixel(x, my)) << x << "," << y;
        }
    }
  }
}

TEST(DcShape, EllipseOutlineIsOnePixelAroundTheInterior) {
  MemoryDc dc(120, 100);
  dc.FillRect({0, 0, 120, 100}, kWhite);
  dc.SelectPen(Pen::Solid(kRed));
  dc.SelectBrush(Brush::Solid(kGreen));
  dc.Ellipse({10, 5, 110, 95});
  int outline = 0;
  int interior = 0;
  // Stays one pixel away from the surface edge so that all four neighbours can be read.
  for (int y = 1; y < 99; ++y)
    for (int x = 1; x < 119; ++x) {
      const Colour c = dc.GetPixel(x, y);
      // Only the four direct neighbours count, not the diagonal ones. Red must have a white one
      // and green must not, so the outline is one pixel thick and has no gap through which the
      // fill meets the background.
      const bool touches_outside =
          dc.GetPixel(x - 1, y) == kWhite || dc.GetPixel(x + 1, y) == kWhite ||
          dc.GetPixel(x, y - 1) == kWhite || dc.GetPixel(x, y + 1) == kWhite;
      if (c == kRed) {
        ++outline;
        EXPECT_TRUE(touches_outside) << x << "," << y;
      } else if (c == kGreen) {
        ++interior;
        EXPECT_FALSE(touches_outside) << x << "," << y;
      }
    }
  EXPECT_GT(outline, 250);  // about the perimeter of a 100 x 90 ellipse
  EXPECT_LT(outline, 400);
  // The full ellipse covers about 7069 pixels (pi / 4 * 100 * 90); without at most 400 of outline,
  // well over 6000 remain.
  EXPECT_GT(interior, 6000);
}

TEST(DcShape, InvertModeInvertsEachPixelOnceAndTwiceRestores) {
  struct Case {
    const char* name;
    Pen pen;
    Brush brush;
    bool ellipse;
  };
  const Case cases[] = {
      {"filled ellipse", Pen::Solid(kBlack), Brush::Solid(kWhite), true},
      {"hollow ellipse", Pen::Solid(kBlack), Brush::Hollow(), true},
      {"ellipse without pen", Pen::None(), Brush::Solid(kWhite), true},
      {"filled rectangle", Pen::Solid(kBlack), Brush::Solid(kWhite), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryDc dc(120, 100);
    // Over a flat colour a wrong raster operation could give the right answer by chance; the
    // varied pixels rule that out.
    PaintPattern(dc);
    const std::vector<std::uint32_t> before = Snapshot(dc);
    dc.SetRasterMode(RasterMode::kInvert);
    dc.SelectPen(c.pen);
    dc.SelectBrush(c.brush);
    const Rect box{2, 2, 102, 92};
    c.ellipse ? dc.Ellipse(box) : dc.Rectangle(box);
    const std::vector<std::uint32_t> once = Snapshot(dc);
    int inverted = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
      // Inverting flips the 24 colour bits and leaves the top byte as it was.
      ASSERT_TRUE(once[i] == before[i] || once[i] == (before[i] ^ 0x00FFFFFFu)) << i;
      inverted += once[i] != before[i];
    }
    // Low enough for the hollow ellipse too, where only the outline of roughly 300 pixels changes.
    EXPECT_GT(inverted, 200);
    // The inverse of the pixel below, whatever the pen and brush colours.
    EXPECT_EQ(dc.GetPixel(52, 47),
              c.brush.hollow ? FromArgb(before[47 * 120 + 52]) : FromArgb(~before[47 * 120 + 52]));
    // Inversion undoes itself, so the same shape drawn again must bring back every word of the
    // picture.
    c.ellipse ? dc.Ellipse(box) : dc.Rectangle(box);
    EXPECT_EQ(Snapshot(dc), before);
  }
}

TEST(DcClip, OriginShiftsEveryPrimitiveAndClipBoxCutsIt) {
  MemoryDc dc(50, 40);
  dc.FillRect({0, 0, 50, 40}, kWhite);
  EXPECT_EQ(dc.ClipBox(), (Rect{0, 0, 50, 40}));
  dc.SetWindowOrigin(100, 200);
  // The window origin is the logical coordinate of the surface's top left pixel, so the 50 by 40
  // surface now runs from (100, 200) to (150, 240).
  EXPECT_EQ(dc.ClipBox(), (Rect{100, 200, 150, 240}));
  dc.FillRect({100, 200, 110, 205}, kRed);
  EXPECT_EQ(InkBox(dc, kWhite), (Rect{100, 200, 110, 205}));
  dc.SetWindowOrigin(0, 0);
  // Moving the origin renames pixels without moving them: the red block painted at (100, 200) is
  // now found at (0, 0).
  EXPECT_EQ(InkBox(dc, kWhite), (Rect{0, 0, 10, 5}));
  dc.SetWindowOrigin(100, 200);
  EXPECT_EQ(dc.GetPixel(100, 200), kRed);

  dc.FillRect({0, 0, 1000, 1000}, kWhite);
  dc.IntersectClipRect({120, 210, 130, 220});
  EXPECT_EQ(dc.ClipBox(), (Rect{120, 210, 130, 220}));
  // Far larger than the clip, so only the 10 by 10 pixels inside it turn red; they are the 100
  // counted below.
  dc.FillRect({0, 0, 1000, 1000}, kRed);
  dc.SetWindowOrigin(0, 0);  // the clip box stays on the same pixels
  EXPECT_EQ(dc.ClipBox(), (Rect{20, 10, 30, 20}));
  // InkBox scans the clip box alone, so the clip has to go before it can show that nothing outside
  // was painted.
  dc.ResetClip();
  EXPECT_EQ(InkBox(dc, kWhite), (Rect{20, 10, 30, 20}));
  EXPECT_EQ(CountColour(dc, {0, 0, 50, 40}, kRed), 100);

  // Shapes and lines far outside the surface are cut, not written out of bounds.
  dc.FillRect({0, 0, 50, 40}, kWhite);
  // A clip rectangle reaching past the surface is cut to it, here to the left 25 columns at full
  // height.
  dc.SetClipRect({-100, -100, 25, 1000});
  EXPECT_EQ(dc.ClipBox(), (Rect{0, 0, 25, 40}));
  dc.SelectPen(Pen::Solid(kBlue));
  dc.SelectBrush(Brush::Solid(kGreen));
  dc.Ellipse({-500, -300, 700, 400});
  dc.Rectangle({-5000, 10, 5000, 20});
  dc.MoveTo(-1000, -1000);
  dc.LineTo(1000, 1000);
  dc.ResetClip();
  // The shapes cross the whole surface, so any paint past column 24 would show up in this half.
  EXPECT_EQ(CountColour(dc, {25, 0, 50, 40}, kWhite), 25 * 40);
  // Reading off the surface gives a reserved colour instead of touching memory there.
  EXPECT_EQ(dc.GetPixel(-1, 0), kInvalidColour);
  EXPECT_EQ(dc.GetPixel(50, 0), kInvalidColour);
}

class DcText : public testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running, so a machine without the font reports these
  // tests as skipped, not failed.
  void SetUp() override {
    if (!Font::DialogFont().IsOpen()) GTEST_SKIP() << "no font on this machine";
  }
  const Font& font_ = Font::DialogFont();
};

TEST_F(DcText, MeasureKeepsLeftTopAndGivesTheLineSize) {
  MemoryDc dc(200, 50);
  dc.SelectFont(&font_);
  // Right and bottom are deliberately too large: measuring has to replace them and keep left and
  // top.
  Rect box{10, 7, 300, 300};
  // The ampersand marks the underlined letter and takes no room, so the width is that of "Random".
  const int height = dc.DrawText("&Random", &box, kTextCalcRect | kTextSingleLine);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.top, 7);
  EXPECT_EQ(box.Width(), font_.Measure("Random").cx);
  EXPECT_EQ(box.Height(), font_.Height());
  EXPECT_EQ(height, font_.Height());
  EXPECT_EQ(font_.Height(), kDialogBaseUnitY);  // the dialog font fills a 13-pixel line
  EXPECT_GT(box.Width(), 20);
  // Measuring draws nothing.
  EXPECT_EQ(CountColour(dc, {0, 0, 200, 50}, kBlack), 200 * 50);

  const Size block = dc.MeasureText("one\ntwo lines", 0);
  // A block is as wide as its longest line and as high as its number of lines.
  EXPECT_EQ(block.cx, font_.Measure("two lines").cx);
  EXPECT_EQ(block.cy, 2 * font_.Height());
}

TEST_F(DcText, CentredLineSitsInTheMiddleOfItsBox) {
  MemoryDc dc(120, 40);
  dc.FillRect({0, 0, 120, 40}, kWhite);
  dc.SelectFont(&font_);
  dc.SetBackgroundMode(BackgroundMode::kTransparent);
  Rect box{0, 0, 120, 40};
  dc.DrawText("Delete", &box, kTextSingleLine | kTextCenter | kTextVCenter);
  const Rect ink = InkBox(dc, kWhite);
  const int width = font_.Measure("Delete").cx;
  EXPECT_GE(ink.left, (120 - width) / 2);
  // The extra pixel allows for an odd remainder: a width of 33 leaves 87, which can split as 43
  // and 44 either way round.
  EXPECT_LE(ink.right, (120 - width) / 2 + width + 1);
  // Letters do not fill their cells evenly on both sides, so the two margins may differ by a few
  // pixels.
  EXPECT_NEAR(ink.left - 0, 120 - ink.right, 3);
  EXPECT_GE(ink.top, (40 - font_.Height()) / 2);
  EXPECT_LE(ink.bottom, (40 - font_.Height()) / 2 + font_.Height());

  // Left-aligned in a narrow box the text is cut at the box's right edge.
  dc.FillRect({0, 0, 120, 40}, kWhite);
  // Only 15 pixels wide, much less than the text needs.
  Rect narrow{5, 0, 20, 40};
  dc.DrawText("Add/Delete Fish", &narrow, kTextSingleLine | kTextVCenter);
  const Rect cut = InkBox(dc, kWhite);
  EXPECT_GE(cut.left, 5);
  EXPECT_LE(cut.right, 20);
}

TEST_F(DcText, OpaqueBackgroundPaintsTheCellTransparentKeepsWhatIsBelow) {
  MemoryDc dc(100, 30);
  dc.SelectFont(&font_);
  dc.SetTextColour(kBlack);
  dc.SetBackColour(kGreen);
  const int width = font_.Measure("Total:5/50").cx;

  dc.FillRect({0, 0, 100, 30}, kWhite);
  dc.SetBackgroundMode(BackgroundMode::kOpaque);
  dc.TextOut(4, 6, "Total:5/50");
  // The corner of the text cell holds no part of the first letter, so it shows the background
  // mode: green when opaque, untouched white when transparent.
  EXPECT_EQ(dc.GetPixel(4, 6), kGreen);
  // In opaque mode the ink is the whole cell, from the given point over the measured width and the
  // font's height.
  EXPECT_EQ(InkBox(dc, kWhite), (Rect{4, 6, 4 + width, 6 + font_.Height()}));
  EXPECT_GT(CountColour(dc, {4, 6, 4 + width, 6 + font_.Height()}, kGreen), width * 5);

  dc.FillRect({0, 0, 100, 30}, kWhite);
  dc.SetBackgroundMode(BackgroundMode::kTransparent);
  dc.TextOut(4, 6, "Total:5/50");
  EXPECT_EQ(CountColour(dc, {0, 0, 100, 30}, kGreen), 0);
  EXPECT_GT(CountColour(dc, {0, 0, 100, 30}, kBlack), 10);
  EXPECT_EQ(dc.GetPixel(4, 6), kWhite);
}

TEST_F(DcText, PrefixUnderlinesTheNextCharacterAndHidesTheAmpersand) {
  const int rows = font_.Height();
  // The underline sits in the second row below the ascent, a row that letters with descenders can
  // reach too.
  const int underline_row = font_.Ascent() + 1;
  // Draws one text on a surface of its own, exactly one line high, and returns the context so that
  // two pictures can be compared pixel by pixel.
  auto draw = [&](const char* text, unsigned format) {
    auto dc = std::make_unique<MemoryDc>(120, rows);
    dc->FillRect({0, 0, 120, rows}, kWhite);
    dc->SelectFont(&font_);
    dc->SetBackgroundMode(BackgroundMode::kTransparent);
    Rect box{0, 0, 120, rows};
    dc->DrawText(text, &box, kTextSingleLine | format);
    return dc;
  };
  struct Case {
    const char* prefixed;
    const char* plain;
    const char* before;   // shown text before the underlined character
    const char* through;  // shown text up to and including it; null: no underline
  };
  // Pairs are read from the left: in "&&&Clear" the first two make a visible ampersand and the
  // third underlines the C. A lone ampersand at the end vanishes without a mark.
  const Case cases[] = {
      {"&Add", "Add", "", "A"},
      {"De&lete", "Delete", "De", "Del"},
      {"Fish && Chips", "Fish & Chips", nullptr, nullptr},
      {"&&&Clear", "&Clear", "&", "&C"},
      {"Exit&", "Exit", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefixed);
    const auto prefixed = draw(c.prefixed, 0);
    const auto plain = draw(c.plain, kTextNoPrefix);
    EXPECT_EQ(prefixed->MeasureText(c.prefixed).cx, plain->MeasureText(c.plain, kTextNoPrefix).cx);
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < 120; ++x) {
        // Rows other than the underline's must match the plain text exactly; that row is checked
        // on its own below.
        if (y == underline_row && c.through) continue;
        ASSERT_EQ(prefixed->GetPixel(x, y), plain->GetPixel(x, y)) << x << "," << y;
      }
    if (!c.through) continue;
    // The line runs from the width of the text before the letter to the width including it: for
    // "De&lete", from the end of "De" to the end of "Del".
    const int x0 = font_.Measure(c.before).cx;
    const int x1 = font_.Measure(c.through).cx;
    for (int x = 0; x < 120; ++x) {
      const bool under = x >= x0 && x < x1;
      // Black is expected under the marked letter and also wherever the plain text already has ink
      // in this row.
      EXPECT_EQ(prefixed->GetPixel(x, underline_row) == kBlack,
                under || plain->GetPixel(x, underline_row) == kBlack)
          << "x " << x;
    }
  }
}

TEST_F(DcText, DisabledTextIsEmbossedInHighlightAndShadow) {
  MemoryDc dc(80, 20);
  dc.FillRect({0, 0, 80, 20}, sys::kButtonFace);
  dc.SelectFont(&font_);
  // Red and green occur nowhere in the disabled look, so finding either would mean the selected
  // colours were used.
  dc.SetTextColour(kRed);
  dc.SetBackColour(kGreen);
  dc.DrawStateText(3, 2, "&Add", true);
  const int shadow = CountColour(dc, {0, 0, 80, 20}, sys::kButtonShadow);
  const int highlight = CountColour(dc, {0, 0, 80, 20}, sys::kButtonHighlight);
  EXPECT_GT(shadow, 10);
  EXPECT_GT(highlight, 5);
  EXPECT_EQ(CountColour(dc, {0, 0, 80, 20}, kRed), 0);
  EXPECT_EQ(CountColour(dc, {0, 0, 80, 20}, kGreen), 0);
  // The ink covers the text at its place and again one pixel right and down.
  MemoryDc plain(80, 20);
  plain.FillRect({0, 0, 80, 20}, sys::kButtonFace);
  plain.SelectFont(&font_);
  plain.SetBackgroundMode(BackgroundMode::kTransparent);
  // The same caption drawn enabled gives the extent of a single copy; the embossed one may reach
  // just one pixel further right and down.
  plain.DrawStateText(3, 2, "&Add", false);
  Rect expected = InkBox(plain, sys::kButtonFace);
  ++expected.right;
  ++expected.bottom;
  EXPECT_EQ(InkBox(dc, sys::kButtonFace), expected);

  // Enabled, the same call shows the text colour.
  dc.FillRect({0, 0, 80, 20}, sys::kButtonFace);
  dc.SetBackgroundMode(BackgroundMode::kTransparent);
  dc.DrawStateText(3, 2, "&Add", false);
  EXPECT_GT(CountColour(dc, {0, 0, 80, 20}, kRed), 10);
  EXPECT_EQ(CountColour(dc, {0, 0, 80, 20}, sys::kButtonHighlight), 0);
}

TEST(DcFont, NoFontMeasuresZeroAndDrawsNothing) {
  Font none;
  // A failed open leaves a font object that can still be selected; the calls below have to cope
  // with it.
  EXPECT_FALSE(none.OpenFile("/nonexistent/face.ttf", Font::DialogFontDesc()));
  MemoryDc dc(60, 20);
  dc.FillRect({0, 0, 60, 20}, kWhite);
  dc.SelectFont(&none);
  Rect box{2, 3, 60, 20};
  EXPECT_EQ(dc.DrawText("&Add", &box, kTextCalcRect | kTextSingleLine), 0);
  // With nothing to measure, the box shrinks to its left top corner.
  EXPECT_EQ(box, (Rect{2, 3, 2, 3}));
  // Measuring has just emptied the box; drawing into it as it is would prove nothing.
  box = Rect{0, 0, 60, 20};
  dc.DrawText("Add", &box, kTextSingleLine | kTextCenter | kTextVCenter);
  dc.TextOut(0, 0, "Add");
  dc.DrawStateText(0, 0, "&Add", true);
  EXPECT_EQ(CountColour(dc, {0, 0, 60, 20}, kWhite), 60 * 20);
  EXPECT_EQ(dc.MeasureText("Add").cx, 0);
}

// Builds a bitmap from raw 0xAARRGGBB words. The callback is a plain function pointer, so a lambda
// passed here cannot capture anything.
Bitmap MakeBitmap(int w, int h, std::uint32_t (*pixel)(int x, int y)) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.Row(y)[x] = pixel(x, y);
  return b;
}

TEST(DcBlit, CopyKeyAndAlphaPutTheRightPixelsDown) {
  // Left half opaque red, right half the key colour green; alpha grows down the rows.
  Bitmap src = MakeBitmap(8, 4, [](int x, int y) -> std::uint32_t {
    // The green half has alpha 0, 85, 170 and 255 from the top row to the bottom one.
    return x < 4 ? 0xFFFF0000u : (static_cast<std::uint32_t>(y * 85) << 24) | 0x0000FF00u;
  });
  MemoryDc dc(20, 10);

  dc.FillRect({0, 0, 20, 10}, kWhite);
  dc.Blit(2, 3, 8, 4, src, 0, 0);
  EXPECT_EQ(dc.GetPixel(2, 3), kRed);
  EXPECT_EQ(dc.GetPixel(9, 6), kGreen);
  EXPECT_EQ(InkBox(dc, kWhite), (Rect{2, 3, 10, 7}));

  dc.FillRect({0, 0, 20, 10}, kWhite);
  // The key is compared by colour alone: green pixels are left out in every row although their
  // alpha differs, and the 4 by 4 red ones remain.
  dc.BlitKeyed(2, 3, 8, 4, src, 0, 0, kGreen);
  EXPECT_EQ(CountColour(dc, {0, 0, 20, 10}, kRed), 16);
  EXPECT_EQ(CountColour(dc, {0, 0, 20, 10}, kGreen), 0);

  dc.FillRect({0, 0, 20, 10}, kWhite);
  dc.AlphaBlit(2, 3, 8, 4, src, 0, 0);
  EXPECT_EQ(dc.GetPixel(6, 3), kWhite);              // alpha 0
  // 85 of 255 is one third, so red and blue keep two thirds of white's 255, which is 170, and
  // green stays at 255.
  EXPECT_EQ(dc.GetPixel(6, 4), Rgb(170, 255, 170));  // alpha 85
  EXPECT_EQ(dc.GetPixel(6, 6), kGreen);              // alpha 255
  EXPECT_EQ(dc.GetPixel(2, 3), kRed);

  // A block reaching past the source and the surface is cut to both.
  dc.FillRect({0, 0, 20, 10}, kWhite);
  // Source column 1 would land at x = -2, so columns 1 and 2 fall off the left edge and columns 3
  // to 7 arrive at x 0 to 4. Only two rows fit below y = 8.
  dc.Blit(-2, 8, 100, 100, src, 1, 0);
  EXPECT_EQ(InkBox(dc, kWhite), (Rect{0, 8, 5, 10}));
  EXPECT_EQ(dc.GetPixel(0, 8), kRed);    // source column 3
  EXPECT_EQ(dc.GetPixel(1, 8), kGreen);  // source column 4, its alpha ignored by a copy
}

TEST(DcBlit, IconIsDrawnAt24By24ByItsAlpha) {
  // A 12 x 12 icon: a transparent border of 3 pixels around an opaque blue square.
  Bitmap icon = MakeBitmap(12, 12, [](int x, int y) -> std::uint32_t {
    // The border is red with alpha 0, so it shows as soon as alpha is ignored.
    return (x >= 3 && x < 9 && y >= 3 && y < 9) ? 0xFF0000FFu : 0x00FF0000u;
  });
  icon.SetHasAlpha(true);
  MemoryDc dc(40, 40);
  dc.FillRect({0, 0, 40, 40}, kWhite);
  dc.DrawIcon(5, 6, icon);
  // The icon doubles in size: the square from 3 to 9 becomes 6 to 18, and drawn at (5, 6) it
  // covers 11 to 23 across and 12 to 24 down.
  EXPECT_EQ(InkBox(dc, kWhite), (Rect{11, 12, 23, 24}));
  EXPECT_EQ(CountColour(dc, {0, 0, 40, 40}, kBlue), 12 * 12);

  // Without alpha the whole icon is copied, scaled.
  icon.SetHasAlpha(false);
  dc.FillRect({0, 0, 40, 40}, kWhite);
  dc.DrawIcon(5, 6, icon);
  EXPECT_EQ(InkBox(dc, kWhite), (Rect{5, 6, 29, 30}));
  EXPECT_EQ(dc.GetPixel(5, 6), kRed);
}

TEST(DcBlit, OffscreenDrawingReachesTheTargetInOneBlit) {
  // Draw a button face off-screen in the target's coordinates and copy it over.
  MemoryDc target(100, 60);
  target.FillRect({0, 0, 100, 60}, kWhite);
  // A negative origin moves drawing right and down, so logical (0, 0) falls on surface pixel (10,
  // 5).
  target.SetWindowOrigin(-10, -5);  // a child window at (10, 5) on the surface
  const Rect clip{20, 10, 60, 30};
  target.IntersectClipRect(clip);

  MemoryDc memory(clip.Width(), clip.Height());
  // Gives the small buffer the clip's top left as its origin, so that drawing code can use the
  // same coordinates for buffer and target.
  memory.SetWindowOrigin(clip.left, clip.top);
  memory.FillRect({0, 0, 1000, 1000}, sys::kButtonFace);
  memory.SelectPen(Pen::Solid(kRed));
  memory.MoveTo(20, 10);
  memory.LineTo(60, 10);
  // The source position is in the buffer's own logical coordinates, hence the clip corner again
  // and not (0, 0).
  target.Blit(clip.left, clip.top, clip.Width(), clip.Height(), memory, clip.left, clip.top);

  target.SetWindowOrigin(0, 0);
  target.ResetClip();
  // The clip {20, 10, 60, 30} shifted by (10, 5), now that the origin is back at zero.
  EXPECT_EQ(InkBox(target, kWhite), (Rect{30, 15, 70, 35}));
  EXPECT_EQ(CountColour(target, {0, 0, 100, 60}, kRed), 40);
  EXPECT_EQ(target.GetPixel(30, 15), kRed);
  EXPECT_EQ(target.GetPixel(30, 16), sys::kButtonFace);
}

TEST(DcSurface, DrawsOnXrgbSurfacesAndRefusesOthers) {
  SDL_Surface* xrgb = SDL_CreateRGBSurfaceWithFormat(0, 30, 20, 32, SDL_PIXELFORMAT_RGB888);
  ASSERT_NE(xrgb, nullptr);
  {
    Dc dc(xrgb);
    ASSERT_TRUE(dc.IsValid());
    dc.FillRect({0, 0, 30, 20}, kBlue);
    dc.FillRect({1, 2, 3, 4}, Rgb(10, 20, 30));
  }
  // Pitch counts bytes and the pointer steps in 32-bit words, hence the division by 4. Row 2, word
  // 1 is the first pixel of the small rectangle.
  const std::uint32_t* row = static_cast<const std::uint32_t*>(xrgb->pixels) + 2 * xrgb->pitch / 4;
  // The top byte of this format carries no colour, so it is masked off; 0A 14 1E is 10, 20, 30.
  EXPECT_EQ(row[1] & 0x00FFFFFFu, 0x000A141Eu);
  SDL_FreeSurface(xrgb);

  SDL_Surface* rgb565 = SDL_CreateRGBSurfaceWithFormat(0, 30, 20, 16, SDL_PIXELFORMAT_RGB565);
  ASSERT_NE(rgb565, nullptr);
  // Only the 32-bit layout is taken. On a refused context drawing calls may still be made, and
  // reading gives kInvalidColour.
  Dc refused(rgb565);
  EXPECT_FALSE(refused.IsValid());
  refused.FillRect({0, 0, 30, 20}, kBlue);
  refused.Ellipse({0, 0, 30, 20});
  EXPECT_EQ(refused.GetPixel(0, 0), kInvalidColour);
  SDL_FreeSurface(rgb565);
}

TEST(DcSurface, BitmapDrawnOffscreenReachesAWindowSurface) {
  // SDL's dummy video driver gives a real window surface without a display.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  // Asks SDL for a plain software framebuffer behind the window surface. Both hints have to be set
  // before the video subsystem starts and the surface is requested.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("dc", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  // This surface belongs to the window: it is not freed here and is gone once the window is
  // destroyed.
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  ASSERT_NE(surface, nullptr) << SDL_GetError();

  MemoryDc memory(20, 10);
  memory.FillRect({0, 0, 20, 10}, kGreen);
  memory.FillRect({0, 0, 5, 5}, kRed);
  // The bitmap is the source of an ordinary SDL blit...
  SDL_Rect at{30, 20, 20, 10};
  ASSERT_EQ(SDL_BlitSurface(memory.GetBitmap().Surface(), nullptr, surface, &at), 0);
  {
    // ...and a context draws on the window surface directly.
    Dc dc(surface);
    ASSERT_TRUE(dc.IsValid());
    EXPECT_EQ(dc.GetPixel(30, 20), kRed);
    EXPECT_EQ(dc.GetPixel(49, 29), kGreen);
    // One column past the copied bitmap, still the black of a new surface.
    EXPECT_EQ(dc.GetPixel(50, 29), kBlack);
    dc.SelectPen(Pen::Solid(kBlue));
    dc.MoveTo(0, 0);
    dc.LineTo(10, 0);
    EXPECT_EQ(dc.GetPixel(9, 0), kBlue);
  }
  EXPECT_EQ(SDL_UpdateWindowSurface(window), 0);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(DcArtefact, AllPrimitivesOnOneSurface) {
  MemoryDc dc(320, 200);
  dc.FillRect({0, 0, 320, 200}, sys::kButtonFace);
  // Menu-like rows: icon strip, text area, a selected block.
  dc.FillRect({0, 0, 25, 48}, Rgb(219, 216, 209));
  dc.FillRect({25, 0, 140, 48}, Rgb(249, 248, 247));
  dc.SelectPen(Pen::Solid(kBlack));
  dc.SelectBrush(Brush::Hollow());
  dc.Rectangle({0, 48, 140, 96});
  // Filled one pixel inside the rectangle above, so that its black outline stays visible.
  dc.FillRect({1, 49, 139, 95}, Rgb(177, 185, 207));
  Bitmap icon = MakeBitmap(24, 24, [](int x, int y) -> std::uint32_t {
    const int dx = x - 12, dy = y - 12;
    // Alpha falls with the square of the distance from the centre: 255 in the middle, 127 at 8
    // pixels, and clamped to 0 from 12 on, where the formula would turn negative.
    const int a = std::max(0, 255 - (dx * dx + dy * dy) * 2);
    return (static_cast<std::uint32_t>(a) << 24) | 0x00206040u;
  });
  icon.SetHasAlpha(true);
  dc.DrawIcon(3, 3, icon);
  dc.DrawIcon(2, 50, icon);
  dc.SetBackgroundMode(BackgroundMode::kTransparent);
  const Font& font = Font::DialogFont();
  dc.SelectFont(&font);
  Rect item{33, 0, 140, 48};
  dc.DrawText("  Add/Delete Fish", &item, kTextSingleLine | kTextVCenter);
  item = Rect{33, 48, 140, 96};
  dc.DrawText("  Exit", &item, kTextSingleLine | kTextVCenter);
  // Buttons: raised, sunken, disabled.
  const Rect buttons[] = {{160, 10, 200, 32}, {210, 10, 258, 32}, {266, 10, 310, 32}};
  const char* captions[] = {"&Add", "&Delete", "&Clear"};
  for (int i = 0; i < 3; ++i) {
    const Rect& r = buttons[i];
    const bool pressed = i == 1;
    // A pressed button is a raised one with the two edge colours exchanged and its caption moved
    // by one pixel.
    dc.SelectPen(Pen::Solid(pressed ? sys::kButtonShadow : sys::kButtonHighlight));
    dc.MoveTo(r.left, r.bottom - 1);
    dc.LineTo(r.left, r.top);
    dc.LineTo(r.right, r.top);
    dc.SelectPen(Pen::Solid(pressed ? sys::kButtonHighlight : sys::kButtonShadow));
    dc.MoveTo(r.left, r.bottom - 1);
    dc.LineTo(r.right - 1, r.bottom - 1);
    // Runs one pixel beyond the top because LineTo leaves its end point unpainted; the corner at
    // r.top is thus still covered.
    dc.LineTo(r.right - 1, r.top - 1);
    Rect text = r;
    if (pressed) text.Offset(1, 1);
    Rect measured = text;
    dc.DrawText(captions[i], &measured, kTextCalcRect | kTextSingleLine);
    measured.Offset((text.Width() - measured.Width()) / 2, (text.Height() - measured.Height()) / 2);
    dc.DrawStateText(measured.left, measured.top, captions[i], i == 2);
  }
  // The species cell with its inverted ellipse and count, a link, an opaque label.
  for (int y = 100; y < 190; ++y)
    for (int x = 160; x < 260; ++x) dc.SetPixel(x, y, Rgb(40 + (x - 160), 90 + (y - 100), 160));
  dc.SetTextColour(kBlack);
  dc.TextOut(162, 102, "3");
  dc.SetRasterMode(RasterMode::kInvert);
  dc.SelectBrush(Brush::Solid(kWhite));
  dc.Ellipse({160, 100, 260, 190});
  dc.SetRasterMode(RasterMode::kCopy);
  Font link(Font::DialogFontDesc(false, true));
  dc.SelectFont(&link);
  dc.SetTextColour(Rgb(0, 0, 238));
  dc.TextOut(10, 110, "https://quillfin.example.org/");
  dc.SelectFont(&font);
  dc.SetBackgroundMode(BackgroundMode::kOpaque);
  dc.SetTextColour(Rgb(0, 0, 255));
  dc.SetBackColour(Rgb(204, 214, 198));
  dc.TextOut(10, 130, "Total:23/50");
  dc.SelectPen(Pen::Solid(kRed));
  dc.SelectBrush(Brush::Solid(kGreen));
  dc.Ellipse({10, 150, 60, 190});
  dc.Rectangle({70, 150, 140, 190});
  dc.SetBackgroundMode(BackgroundMode::kTransparent);
  dc.SetTextColour(kBlack);
  Rect lines{270, 100, 320, 190};
  dc.DrawText("one\ntwo\n&three", &lines, kTextCenter | kTextVCenter);

  const std::string dir = QF_ARTIFACT_DIR;
  // The result is ignored because a directory that already exists fails here too; if it cannot be
  // created, the PNG write below reports it.
  mkdir(dir.c_str(), 0755);
  std::vector<unsigned char> rgba;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const std::uint32_t p = dc.GetBitmap().PixelAt(x, y);
      // Reorders each word into the red, green, blue, alpha bytes the PNG writer takes. Alpha is
      // set to 255 because the bitmap's top byte is not meant as coverage here.
      rgba.insert(rgba.end(),
                  {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                   static_cast<unsigned char>(p), 255});
    }
  // The last argument is the length of a row in bytes; the writer returns 0 on failure.
  EXPECT_NE(stbi_write_png((dir + "/dc_primitives.png").c_str(), 320, 200, 4, rgba.data(), 320 * 4),
            0);
}

}  // namespace
}  // namespace plat
