// BMP decoding into bitmaps: the formats resources use, and damaged or hostile headers.
#include "platform/draw2d/bitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace plat {
namespace {

using Bytes = std::vector<unsigned char>;

void Put16(Bytes& b, std::size_t at, int v) {
  b[at] = static_cast<unsigned char>(v);
  b[at + 1] = static_cast<unsigned char>(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// Offsets of the fields in a BMP file with a 40-byte header.
constexpr std::size_t kFileSize = 2, kPixelOffset = 10, kHeaderSize = 14, kWidth = 18, kHeight = 22,
                      kPlanes = 26, kBitCount = 28, kCompression = 30, kColoursUsed = 46,
                      kPalette = 54;

// The colour a test picture has at (x, y), as 0xAARRGGBB with full alpha.
std::uint32_t Expected(int x, int y) {
  return 0xFF000000u | (static_cast<std::uint32_t>(x * 40) << 16) |
         (static_cast<std::uint32_t>(y * 50) << 8) | static_cast<std::uint32_t>((x + y) * 9);
}

// A whole BMP file, bottom-up, 40-byte header. 32-bit pictures get alpha (x * 60) when
// with_alpha; 8-bit ones a palette whose entry i is Expected(i % 5, i / 5).
Bytes MakeBmp(int w, int h, int bits, bool with_alpha = false) {
  const int stride = ((w * bits + 31) / 32) * 4;
  const int palette = bits == 8 ? 256 * 4 : 0;
  Bytes b(kPalette + palette + stride * h, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, kFileSize, static_cast<std::uint32_t>(b.size()));
  Put32(b, kPixelOffset, static_cast<std::uint32_t>(kPalette + palette));
  Put32(b, kHeaderSize, 40);
  Put32(b, kWidth, static_cast<std::uint32_t>(w));
  Put32(b, kHeight, static_cast<std::uint32_t>(h));
  Put16(b, kPlanes, 1);
  Put16(b, kBitCount, bits);
  for (int i = 0; i < palette / 4; ++i)
    Put32(b, kPalette + 4 * i, Expected(i % 5, i / 5) & 0xFFFFFF);
  for (int y = 0; y < h; ++y) {
    unsigned char* row = b.data() + kPalette + palette + (h - 1 - y) * stride;
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = Expected(x, y);
      if (bits == 24) {
        row[3 * x] = c & 0xFF;
        row[3 * x + 1] = (c >> 8) & 0xFF;
        row[3 * x + 2] = (c >> 16) & 0xFF;
      } else if (bits == 32) {
        const std::uint32_t a = with_alpha ? static_cast<std::uint32_t>(x * 60) : 0;
        const std::uint32_t v = (c & 0xFFFFFF) | (a << 24);
        std::memcpy(row + 4 * x, &v, 4);
      } else {
        row[x] = static_cast<unsigned char>(y * 5 + x);
      }
    }
  }
  return b;
}

void ExpectPicture(const Bitmap& bmp, int w, int h) {
  ASSERT_FALSE(bmp.IsEmpty());
  ASSERT_EQ(bmp.Width(), w);
  ASSERT_EQ(bmp.Height(), h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      ASSERT_EQ(bmp.PixelAt(x, y) | 0xFF000000u, Expected(x, y)) << x << "," << y;
}

TEST(BitmapBmp, DecodesTheFormatsResourcesUse) {
  // Odd widths make every row padded.
  for (int bits : {24, 32, 8}) {
    SCOPED_TRACE(bits);
    Bitmap bmp;
    const Bytes file = MakeBmp(5, 3, bits);
    ASSERT_TRUE(bmp.LoadBmp(file.data(), file.size()));
    ExpectPicture(bmp, 5, 3);
    // No alpha in the file: drawn opaque.
    EXPECT_FALSE(bmp.HasAlpha());
    EXPECT_EQ(bmp.PixelAt(0, 0) >> 24, 0xFFu);
  }
}

TEST(BitmapBmp, ThirtyTwoBitIconKeepsItsAlpha) {
  const Bytes file = MakeBmp(4, 2, 32, true);
  Bitmap bmp;
  ASSERT_TRUE(bmp.LoadBmp(file.data(), file.size()));
  ExpectPicture(bmp, 4, 2);
  EXPECT_TRUE(bmp.HasAlpha());
  EXPECT_EQ(bmp.PixelAt(0, 1) >> 24, 0u);
  EXPECT_EQ(bmp.PixelAt(3, 1) >> 24, 180u);
}

TEST(BitmapBmp, BareDibAndTopDownRows) {
  // A resource holds the picture without the 14-byte file header.
  const Bytes file = MakeBmp(3, 4, 24);
  const Bytes dib(file.begin() + 14, file.end());
  Bitmap bmp;
  ASSERT_TRUE(bmp.LoadBmp(dib.data(), dib.size()));
  ExpectPicture(bmp, 3, 4);

  // A negative height stores the top row first.
  Bytes top_down = MakeBmp(3, 4, 24);
  Put32(top_down, kHeight, static_cast<std::uint32_t>(-4));
  ASSERT_TRUE(bmp.LoadBmp(top_down.data(), top_down.size()));
  EXPECT_EQ(bmp.PixelAt(0, 0), Expected(0, 3));
  EXPECT_EQ(bmp.PixelAt(2, 3), Expected(2, 0));
}

TEST(BitmapBmp, BitfieldsWithAnAlphaMask) {
  // 32-bit pixels as 0xRRGGBBAA with the masks in a 56-byte header.
  Bytes b(14 + 56 + 4 * 2, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, kPixelOffset, 14 + 56);
  Put32(b, kHeaderSize, 56);
  Put32(b, kWidth, 2);
  Put32(b, kHeight, 1);
  Put16(b, kPlanes, 1);
  Put16(b, kBitCount, 32);
  Put32(b, kCompression, 3);
  Put32(b, 54, 0xFF000000u);
  Put32(b, 58, 0x00FF0000u);
  Put32(b, 62, 0x0000FF00u);
  Put32(b, 66, 0x000000FFu);
  Put32(b, 70, 0x11223380u);
  Put32(b, 74, 0xAABBCCFFu);
  Bitmap bmp;
  ASSERT_TRUE(bmp.LoadBmp(b.data(), b.size()));
  EXPECT_EQ(bmp.PixelAt(0, 0), 0x80112233u);
  EXPECT_EQ(bmp.PixelAt(1, 0), 0xFFAABBCCu);
  EXPECT_TRUE(bmp.HasAlpha());
}

TEST(BitmapBmp, RejectsEveryTruncation) {
  for (int bits : {24, 32, 8}) {
    const Bytes file = MakeBmp(7, 5, bits);
    const Bytes dib(file.begin() + 14, file.end());
    for (const Bytes* whole : {&file, &dib})
      for (std::size_t n = 0; n < whole->size(); ++n) {
        // A copy of exactly n bytes, so a read past the end is caught by the sanitizers.
        const Bytes cut(whole->begin(), whole->begin() + static_cast<std::ptrdiff_t>(n));
        Bitmap bmp;
        ASSERT_FALSE(bmp.LoadBmp(cut.data(), cut.size())) << bits << " bits, " << n << " bytes";
        ASSERT_TRUE(bmp.IsEmpty());
      }
  }
  Bitmap bmp;
  EXPECT_FALSE(bmp.LoadBmp(nullptr, 100));
}

TEST(BitmapBmp, RejectsHostileHeaders) {
  struct Damage {
    const char* what;
    std::size_t at;
    int width;  // 16 or 32 bits
    std::uint32_t value;
  };
  const Damage damages[] = {
      {"zero width", kWidth, 32, 0},
      {"negative width", kWidth, 32, static_cast<std::uint32_t>(-5)},
      {"zero height", kHeight, 32, 0},
      {"height beyond the data", kHeight, 32, 6},
      {"huge width", kWidth, 32, 0x7FFFFFFF},
      {"huge top-down height", kHeight, 32, 0x80000001u},
      {"width past the data", kWidth, 32, 16384},
      {"two planes", kPlanes, 16, 2},
      {"16 bits per pixel", kBitCount, 16, 16},
      {"7 bits per pixel", kBitCount, 16, 7},
      {"run-length compression", kCompression, 32, 1},
      {"embedded JPEG", kCompression, 32, 4},
      {"bitfields on 24 bits", kCompression, 32, 3},
      {"pixels past the end", kPixelOffset, 32, 10000},
      {"pixels inside the header", kPixelOffset, 32, 20},
      {"file size past the end", kFileSize, 32, 100000},
      {"header size past the end", kHeaderSize, 32, 100000},
      {"unknown header size", kHeaderSize, 32, 64 + 200},
      {"tiny header size", kHeaderSize, 32, 8},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    Bytes file = MakeBmp(5, 3, 24);
    if (d.width == 16) {
      Put16(file, d.at, static_cast<int>(d.value));
    } else {
      Put32(file, d.at, d.value);
    }
    Bitmap bmp;
    EXPECT_FALSE(bmp.LoadBmp(file.data(), file.size()));
    EXPECT_TRUE(bmp.IsEmpty());
  }

  // Palette trouble: more colours than the depth allows, or a palette past the end.
  Bytes eight = MakeBmp(5, 3, 8);
  Put32(eight, kColoursUsed, 257);
  Bitmap bmp;
  EXPECT_FALSE(bmp.LoadBmp(eight.data(), eight.size()));
  Bytes dib(eight.begin() + 14, eight.begin() + 14 + 40 + 100);
  Put32(dib, 32, 0);  // all 256 entries, but only 25 are there
  EXPECT_FALSE(bmp.LoadBmp(dib.data(), dib.size()));

  // An index past a short palette shows black instead of reading beyond it.
  Bytes short_palette = MakeBmp(5, 3, 8);
  Put32(short_palette, kColoursUsed, 4);
  ASSERT_TRUE(bmp.LoadBmp(short_palette.data(), short_palette.size()));
  EXPECT_EQ(bmp.PixelAt(3, 0), Expected(3, 0));
  EXPECT_EQ(bmp.PixelAt(4, 0), 0xFF000000u);
}

TEST(BitmapBmp, FailedLoadLeavesNoOldPicture) {
  const Bytes good = MakeBmp(5, 3, 24);
  Bitmap bmp;
  ASSERT_TRUE(bmp.LoadBmp(good.data(), good.size()));
  EXPECT_FALSE(bmp.LoadBmp(good.data(), 20));
  EXPECT_TRUE(bmp.IsEmpty());
  EXPECT_EQ(bmp.Width(), 0);
}

TEST(Bitmap, SizeLimitsAndMoves) {
  EXPECT_TRUE(Bitmap(0, 5).IsEmpty());
  EXPECT_TRUE(Bitmap(-1, 5).IsEmpty());
  EXPECT_TRUE(Bitmap(Bitmap::kMaxSide + 1, 1).IsEmpty());
  EXPECT_TRUE(Bitmap(Bitmap::kMaxSide, 4097).IsEmpty());  // past the pixel limit
  Bitmap a(500, 512);
  ASSERT_FALSE(a.IsEmpty());
  EXPECT_EQ(a.PixelAt(499, 511), 0xFF000000u);
  EXPECT_EQ(a.PixelAt(500, 0), 0u);
  EXPECT_EQ(a.Row(512), nullptr);
  Bitmap b(std::move(a));
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(b.Width(), 500);
  a = std::move(b);
  EXPECT_EQ(a.Height(), 512);
  EXPECT_TRUE(b.IsEmpty());
}

}  // namespace
}  // namespace plat
