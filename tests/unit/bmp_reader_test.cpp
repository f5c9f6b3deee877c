// The BMP parsers: pixel order and layout of good pictures, and refusal of damaged ones.
#include "assets/bmp_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "../support/bmp_builder.h"
#include "../support/temp_home.h"

namespace {

using testbmp::Colour;
using testbmp::Put16;
using testbmp::Put32;

// Gives each column its own red and each row its own green, so a swapped channel, a shifted column
// or a flipped row shows up as a wrong value. Pixel (2, 1) is 21, 22, 6. The largest picture here
// is 8 x 4, far below the x = 26 where red would wrap past 255.
Colour Ramp(int x, int y) {
  return {static_cast<std::uint8_t>(10 * x + 1), static_cast<std::uint8_t>(20 * y + 2),
          static_cast<std::uint8_t>(x + y + 3), 255};
}

TEST(BmpRgb, GivesTightRgbRowsBottomFirstForAnyWidth) {
  for (int width : {4, 3, 5}) {  // 3 and 5 carry row padding in the file
    SCOPED_TRACE(width);
    std::vector<std::uint8_t> file = testbmp::Make(width, 2, 24, Ramp);
    BmpInfoHeader header;
    std::vector<std::uint8_t> rgb = ParseBmpRgb(file.data(), file.size(), header);
    // Tight means the file's padding is gone: width 3 stores 9 bytes per row padded to 12, yet 3 *
    // 2 * 3 = 18 bytes come back, not 24.
    ASSERT_EQ(rgb.size(), static_cast<std::size_t>(width * 2 * 3));
    EXPECT_EQ(header.biWidth, width);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < width; ++x) {
        // Row 1 of a 3-wide picture must start at byte 9 here although it starts 12 bytes in
        // within the file's pixel block. A parser that copied the padding along would fail from
        // the second row on.
        const std::uint8_t* p = &rgb[(y * width + x) * 3];
        Colour c = Ramp(x, y);
        EXPECT_EQ(p[0], c.r);
        EXPECT_EQ(p[1], c.g);
        EXPECT_EQ(p[2], c.b);
      }
  }
}

TEST(BmpRgb, ZeroImageSizeIsComputedFromTheDimensions) {
  std::vector<std::uint8_t> file = testbmp::Make(4, 3, 24, Ramp);
  // Zero here must not be taken as an empty picture; the 4 x 3 pixels still give 36 bytes.
  Put32(file, testbmp::kSizeImage, 0);
  BmpInfoHeader header;
  EXPECT_EQ(ParseBmpRgb(file.data(), file.size(), header).size(), 4u * 3 * 3);
}

TEST(BmpRgba, OnlyExactBlackBecomesTransparent) {
  // Four pixels: black, two that miss black by one step in a single channel, and white. A
  // tolerance in the comparison would make the middle two transparent as well.
  std::vector<std::uint8_t> rgba = RgbToRgba({0, 0, 0, 0, 0, 1, 1, 0, 0, 255, 255, 255});
  ASSERT_EQ(rgba.size(), 16u);
  EXPECT_EQ(rgba[3], 0);
  EXPECT_EQ(rgba[7], 255);
  EXPECT_EQ(rgba[11], 255);
  EXPECT_EQ(rgba[15], 255);
  // Blue of the second pixel: widening to four bytes keeps the colour and just adds alpha.
  EXPECT_EQ(rgba[6], 1);
}

// Each damage is applied to a valid 8 x 4 picture of the given depth.
struct Damage {
  const char* what;
  int bits;
  // Edits the file in place and may also shorten it, which is why it takes the vector and not a
  // pointer to its bytes.
  std::function<void(std::vector<std::uint8_t>&)> apply;
  // Doubles as the result expected of ParseBmpFile: true means the damaged file still loads there,
  // while ParseBmpRgb must refuse it all the same.
  bool onlyRgbReads = false;  // a field LoadTexture's reader does not consult
};

// Builds a picture both checks start from, consistent in itself, so that a later refusal can be
// put down to the one damage applied.
std::vector<std::uint8_t> Valid(int bits) {
  if (bits == 8) {
    // Four entries, a stated count of 4 and indices x % 4 agree with each other. The palette
    // damages below break this by changing the count alone.
    std::vector<Colour> palette(4, Colour{9, 8, 7, 0});
    return testbmp::MakeIndexed(8, 4, palette, 4, [](int x, int) { return x % 4; });
  }
  return testbmp::Make(8, 4, bits, Ramp);
}

// Negative sides are written as 32-bit patterns: 0xFFFFFFF8 is -8 and 0xFFFFFFFC is -4. The offset
// 0xFFFFFFF0 tests the bounds arithmetic: adding the 96 pixel bytes in 32 bits wraps round to 80,
// which would look like a place inside the file.
const Damage kDamages[] = {
    {"not a BMP", 24, [](auto& f) { f[0] = 'P'; }},
    {"shorter than the headers", 24, [](auto& f) { f.resize(30); }},
    {"pixel data cut short", 24, [](auto& f) { f.resize(f.size() - 1); }},
    {"pixel data cut short", 32, [](auto& f) { f.resize(f.size() - 1); }},
    {"pixel data cut short", 8, [](auto& f) { f.resize(f.size() - 1); }},
    {"pixel offset past the end", 24, [](auto& f) { Put32(f, testbmp::kOffBits, 0xFFFFFFF0u); },
     true},
    {"pixel offset inside the headers", 24, [](auto& f) { Put32(f, testbmp::kOffBits, 20); }, true},
    {"stated image size too small", 24, [](auto& f) { Put32(f, testbmp::kSizeImage, 10); }, true},
    {"zero width", 24, [](auto& f) { Put32(f, testbmp::kWidth, 0); }},
    {"negative width", 32, [](auto& f) { Put32(f, testbmp::kWidth, 0xFFFFFFF8u); }},
    {"top-down rows", 24, [](auto& f) { Put32(f, testbmp::kHeight, 0xFFFFFFFCu); }},
    {"huge width", 24, [](auto& f) { Put32(f, testbmp::kWidth, 0x7FFFFFFF); }},
    {"huge sides in a small file", 8,
     [](auto& f) {
       // 16384 * 16384 is 268435456, which still fits in 32 bits, so a check for overflow alone
       // does not catch this one.
       Put32(f, testbmp::kWidth, 16384);
       Put32(f, testbmp::kHeight, 16384);
     }},
    {"compressed", 24, [](auto& f) { Put32(f, testbmp::kCompression, 1); }},
    {"compressed", 8, [](auto& f) { Put32(f, testbmp::kCompression, 1); }},
    {"16 bits per pixel", 24, [](auto& f) { Put16(f, testbmp::kBitCount, 16); }},
    {"information header too small", 24, [](auto& f) { Put32(f, testbmp::kInfoSize, 12); }},
    {"information header past the end", 24, [](auto& f) { Put32(f, testbmp::kInfoSize, 0x10000); }},
    {"more than 256 palette entries", 8, [](auto& f) { Put32(f, testbmp::kClrUsed, 300); }},
    {"palette of 256 in a file holding 4", 8, [](auto& f) { Put32(f, testbmp::kClrUsed, 0); }},
};

TEST(BmpParsers, RefuseDamagedFiles) {
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(std::string(d.what) + ", " + std::to_string(d.bits) + " bits");
    std::vector<std::uint8_t> file = Valid(d.bits);
    BmpImage image;
    // The same image object takes the good parse first and the damaged one after it, so the null
    // check on pBits below also requires a refusal to clear what the good parse left behind.
    ASSERT_TRUE(ParseBmpFile(file.data(), file.size(), image)) << "the undamaged file must load";
    d.apply(file);
    EXPECT_EQ(ParseBmpFile(file.data(), file.size(), image), d.onlyRgbReads);
    if (!d.onlyRgbReads) {
      EXPECT_EQ(image.pBits, nullptr);
    }
    // Chosen by the depth the file started with, so the damage that rewrites the bit count to 16
    // is tried on the RGB parser too.
    if (d.bits == 24) {
      BmpInfoHeader header;
      EXPECT_TRUE(ParseBmpRgb(file.data(), file.size(), header).empty());
    }
  }
}

TEST(BmpFile, IndexedPictureFindsItsPixelsAfterThePalette) {
  std::vector<Colour> palette = {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}};
  for (std::uint32_t clrUsed : {3u, 0u}) {  // 0 means a full palette of 256
    SCOPED_TRACE(clrUsed);
    std::vector<Colour> written = palette;
    // With a stated count of 0 the file must really hold 256 entries; the damage table has the
    // same zero over a 4-entry palette, and that is refused.
    if (clrUsed == 0) written.resize(256, Colour{1, 1, 1, 0});
    std::vector<std::uint8_t> file =
        testbmp::MakeIndexed(5, 2, written, clrUsed, [](int x, int y) { return (x + y) % 3; });
    BmpImage image;
    ASSERT_TRUE(ParseBmpFile(file.data(), file.size(), image));
    EXPECT_EQ(image.nPaletteEntries, clrUsed == 0 ? 256u : 3u);
    // Pixels follow the palette directly at 4 bytes an entry: 12 bytes on for 3 entries, 1024 for
    // 256.
    EXPECT_EQ(image.pBits - image.pPalette, static_cast<std::ptrdiff_t>(image.nPaletteEntries * 4));
    EXPECT_EQ(image.pBits[1], 1);      // row 0, x = 1
    EXPECT_EQ(image.pBits[8 + 1], 2);  // row 1 starts 8 bytes in (5 padded to 8)
  }
}

TEST(BmpFile, MissingOrNonRegularFileIsRefused) {
  BmpImage image;
  EXPECT_FALSE(ReadBmpFile("/nonexistent/picture.bmp", image));
  // On Linux this leads to a directory, which can be opened for reading, so a successful open is
  // not enough to accept a path.
  EXPECT_FALSE(ReadBmpFile("/proc/self", image));
  TempHome home;
  std::string fifo = home.Folder("f") + "pipe.bmp";
  // A plain blocking open of a FIFO for reading waits for a writer, and none exists here: a reader
  // that opened it that way would hang the test instead of failing it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(ReadBmpFile(fifo, image));  // refused at once: no writer is waited for
  BmpInfoHeader header;
  // This reader has no success flag; an empty vector is how it reports failure.
  EXPECT_TRUE(ReadBmpRgb("/nonexistent/picture.bmp", header).empty());
}

}  // namespace
