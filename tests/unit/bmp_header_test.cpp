// The BMP header decoder both BMP readers share: every header shape it knows lands in the same
// fields with the parts after it in the right place, and a header that does not fit is refused.
#include "platform/draw2d/bmp_header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../support/bmp_builder.h"

namespace {

using testbmp::Put16;
using testbmp::Put32;

TEST(BmpHeader, EveryShapeLandsInTheSameFields) {
  // A file: "BM", then a 40-byte header.
  std::vector<std::uint8_t> file = testbmp::Make(5, 3, 24, [](int, int) {
    return testbmp::Colour{1, 2, 3, 255};
  });
  plat::BmpHeader h;
  ASSERT_TRUE(plat::DecodeBmpHeader(file.data(), file.size(), &h));
  EXPECT_TRUE(h.hasFileHeader);
  EXPECT_EQ(h.bfOffBits, 54u);
  EXPECT_EQ(h.bfSize, file.size());
  EXPECT_EQ(h.infoAt, 14u);
  EXPECT_EQ(h.info.biWidth, 5);
  EXPECT_EQ(h.info.biHeight, 3);
  EXPECT_EQ(h.info.biBitCount, 24);
  EXPECT_EQ(h.info.biPlanes, 1);
  EXPECT_EQ(h.paletteAt, 54u);
  EXPECT_EQ(h.paletteEntry, 4u);

  // The same picture as a resource holds it: no file header, everything 14 bytes earlier.
  const std::vector<std::uint8_t> dib(file.begin() + 14, file.end());
  ASSERT_TRUE(plat::DecodeBmpHeader(dib.data(), dib.size(), &h));
  EXPECT_FALSE(h.hasFileHeader);
  EXPECT_EQ(h.bfOffBits, 0u);
  EXPECT_EQ(h.infoAt, 0u);
  EXPECT_EQ(h.info.biWidth, 5);
  EXPECT_EQ(h.paletteAt, 40u);

  // A 12-byte core header: 16-bit sides (the height signed), 3-byte palette entries.
  std::vector<std::uint8_t> core(12 + 2 * 3, 0);
  Put32(core, 0, 12);
  Put16(core, 4, 7);
  Put16(core, 6, 0xFFFE);  // -2: top row first
  Put16(core, 8, 1);
  Put16(core, 10, 1);
  ASSERT_TRUE(plat::DecodeBmpHeader(core.data(), core.size(), &h));
  EXPECT_EQ(h.info.biWidth, 7);
  EXPECT_EQ(h.info.biHeight, -2);
  EXPECT_EQ(h.info.biBitCount, 1);
  EXPECT_EQ(h.info.biCompression, plat::kBmpUncompressed);
  EXPECT_EQ(h.paletteAt, 12u);
  EXPECT_EQ(h.paletteEntry, 3u);

  // Bitfield masks after a 40-byte header come before the palette; inside a V4 header (108
  // bytes) they are part of it, alpha included.
  std::vector<std::uint8_t> masked(dib.begin(), dib.begin() + 40);
  Put16(masked, 14, 32);
  Put32(masked, 16, plat::kBmpBitfields);
  for (std::uint32_t mask : {0xF800u, 0x07E0u, 0x001Fu}) {
    masked.resize(masked.size() + 4);
    Put32(masked, masked.size() - 4, mask);
  }
  ASSERT_TRUE(plat::DecodeBmpHeader(masked.data(), masked.size(), &h));
  EXPECT_EQ(h.masks[0], 0xF800u);
  EXPECT_EQ(h.masks[2], 0x001Fu);
  EXPECT_EQ(h.masks[3], 0u);
  EXPECT_EQ(h.paletteAt, 52u);
  std::vector<std::uint8_t> v4(108, 0);
  Put32(v4, 0, 108);
  Put32(v4, 16, plat::kBmpBitfields);
  Put32(v4, 40, 0xFF0000u);
  Put32(v4, 52, 0xFF000000u);
  ASSERT_TRUE(plat::DecodeBmpHeader(v4.data(), v4.size(), &h));
  EXPECT_EQ(h.masks[0], 0xFF0000u);
  EXPECT_EQ(h.masks[3], 0xFF000000u);
  EXPECT_EQ(h.paletteAt, 108u);
}

TEST(BmpHeader, HeadersThatDoNotFitAreRefused) {
  const std::vector<std::uint8_t> file = testbmp::Make(2, 2, 24, [](int, int) {
    return testbmp::Colour{0, 0, 0, 255};
  });
  constexpr std::uint32_t kSame = 0xFFFFFFFFu;
  struct Case {
    const char* what;
    std::size_t keep;  // bytes of the file given to the decoder
    std::uint32_t infoSize, compression;
  };
  const Case cases[] = {
      {"file header cut short", 10, kSame, kSame},
      {"no room for the header's length", 16, kSame, kSame},
      {"header longer than the data", 50, kSame, kSame},
      {"header of an unknown length", file.size(), 20, kSame},
      {"header length past the end", file.size(), 0x10000, kSame},
      {"bitfield masks missing", 54 + 8, kSame, plat::kBmpBitfields},
      {"masks after a header that is not 40 bytes", file.size(), 44, plat::kBmpBitfields},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bytes(file.begin(), file.begin() + c.keep);
    if (c.infoSize != kSame) Put32(bytes, testbmp::kInfoSize, c.infoSize);
    if (c.compression != kSame) Put32(bytes, testbmp::kCompression, c.compression);
    plat::BmpHeader h;
    EXPECT_FALSE(plat::DecodeBmpHeader(bytes.data(), bytes.size(), &h));
  }
  plat::BmpHeader h;
  EXPECT_FALSE(plat::DecodeBmpHeader(nullptr, 100, &h));
}

}  // namespace
