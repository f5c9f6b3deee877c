// FitPictureToSheet: which part of the user's picture the sheet shows, in which order its
// texels go, and that every texel is opaque.
#include "scene/backdrop_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// A picture whose pixel (x, y) holds x in red and y in green (both mod 256), 99 in blue and,
// with four channels, a fully transparent alpha.
DecodedPicture Coded(int width, int height, int channels) {
  DecodedPicture p;
  p.width = width;
  p.height = height;
  p.channels = channels;
  auto* pixels =
      static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(width) * height * channels));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned char* q = pixels + (static_cast<std::size_t>(y) * width + x) * channels;
      const unsigned char v[4] = {static_cast<unsigned char>(x), static_cast<unsigned char>(y), 99,
                                  0};
      std::memcpy(q, v, channels);
    }
  }
  p.pixels.reset(pixels);
  return p;
}

struct FitCase {
  const char* name;
  int width, height, channels;
  double aspect;
  int outWidth, outHeight;
  // The source pixels that texel (0, 0) and the last texel of the last row come from.
  int firstX, firstY, lastX, lastY;
};

const FitCase kCases[] = {
    // Wider than the sheet: the middle columns, all rows.
    {"landscape", 200, 50, 4, 2.0, 100, 50, 149, 49, 50, 0},
    // Taller than the sheet: the middle rows, all columns.
    {"portrait", 40, 100, 3, 2.0, 40, 20, 39, 59, 0, 40},
    {"the sheet's own shape", 60, 30, 3, 2.0, 60, 30, 59, 29, 0, 0},
};

TEST(BackdropPicture, KeepsTheMiddleInTheSheetsShapeMirroredBottomRowFirst) {
  for (const FitCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const SheetPixels out = FitPictureToSheet(Coded(c.width, c.height, c.channels), c.aspect);
    ASSERT_EQ(out.width, c.outWidth);
    ASSERT_EQ(out.height, c.outHeight);
    ASSERT_EQ(out.rgb.size(), static_cast<std::size_t>(out.width) * out.height * 3);
    EXPECT_EQ(out.rgb[0], c.firstX);
    EXPECT_EQ(out.rgb[1], c.firstY);
    const std::size_t last = out.rgb.size() - 3;
    EXPECT_EQ(out.rgb[last], c.lastX);
    EXPECT_EQ(out.rgb[last + 1], c.lastY);
    for (std::size_t i = 2; i < out.rgb.size(); i += 3) ASSERT_EQ(out.rgb[i], 99) << i;
  }
}

// A photograph far larger than the texture: scaled down in its cropped shape.
TEST(BackdropPicture, ALargePictureIsScaledDownInItsShape) {
  const SheetPixels out = FitPictureToSheet(Coded(4000, 1000, 3), 2.0);
  EXPECT_EQ(out.width, kMaxSheetTextureSide);
  EXPECT_EQ(out.height, kMaxSheetTextureSide / 2);
}

// Grey pictures become grey RGB; nothing usable gives nothing.
TEST(BackdropPicture, GreyBecomesRgbAndNothingUsableGivesNothing) {
  const SheetPixels grey = FitPictureToSheet(Coded(4, 2, 2), 2.0);
  ASSERT_EQ(grey.rgb.size(), 4u * 2 * 3);
  EXPECT_EQ(grey.rgb[0], grey.rgb[1]);
  EXPECT_EQ(grey.rgb[1], grey.rgb[2]);
  EXPECT_TRUE(FitPictureToSheet(Coded(4, 2, 3), 0).rgb.empty());
  EXPECT_TRUE(FitPictureToSheet(DecodedPicture(), 2.0).rgb.empty());
}

}  // namespace
