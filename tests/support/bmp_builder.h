// Builds small BMP files in memory for the loader tests, and patches their header fields
// to make damaged ones.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace testbmp {

struct Colour {
  std::uint8_t r, g, b, a;
};

inline void Put16(std::vector<std::uint8_t>& f, std::size_t at, std::uint32_t v) {
  f[at] = static_cast<std::uint8_t>(v);
  f[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Put32(std::vector<std::uint8_t>& f, std::size_t at, std::uint32_t v) {
  Put16(f, at, v & 0xFFFF);
  Put16(f, at + 2, v >> 16);
}

// Field offsets in the file.
constexpr std::size_t kOffBits = 10, kInfoSize = 14, kWidth = 18, kHeight = 22, kBitCount = 28,
                      kCompression = 30, kSizeImage = 34, kClrUsed = 46;

inline std::size_t RowBytes(int bits, int width) {
  return ((static_cast<std::size_t>(bits) * width + 31) / 32) * 4;
}

// A bottom-up uncompressed BMP of 24 or 32 bits; pixel(x, y) with y = 0 the bottom row.
inline std::vector<std::uint8_t> Make(int w, int h, int bits,
                                      const std::function<Colour(int, int)>& pixel) {
  const std::size_t row = RowBytes(bits, w);
  std::vector<std::uint8_t> f(54 + row * h, 0);
  f[0] = 'B';
  f[1] = 'M';
  Put32(f, 2, static_cast<std::uint32_t>(f.size()));
  Put32(f, kOffBits, 54);
  Put32(f, kInfoSize, 40);
  Put32(f, kWidth, w);
  Put32(f, kHeight, h);
  Put16(f, 26, 1);
  Put16(f, kBitCount, bits);
  Put32(f, kSizeImage, static_cast<std::uint32_t>(row * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Colour c = pixel(x, y);
      std::uint8_t* p = &f[54 + y * row + x * (bits / 8)];
      p[0] = c.b;
      p[1] = c.g;
      p[2] = c.r;
      if (bits == 32) p[3] = c.a;
    }
  return f;
}

// An 8-bit BMP with `entries` palette entries written (biClrUsed = clrUsed) and index(x, y).
inline std::vector<std::uint8_t> MakeIndexed(int w, int h, const std::vector<Colour>& palette,
                                             std::uint32_t clrUsed,
                                             const std::function<std::uint8_t(int, int)>& index) {
  const std::size_t row = RowBytes(8, w);
  const std::size_t pal = palette.size() * 4;
  std::vector<std::uint8_t> f(54 + pal + row * h, 0);
  f[0] = 'B';
  f[1] = 'M';
  Put32(f, 2, static_cast<std::uint32_t>(f.size()));
  Put32(f, kOffBits, static_cast<std::uint32_t>(54 + pal));
  Put32(f, kInfoSize, 40);
  Put32(f, kWidth, w);
  Put32(f, kHeight, h);
  Put16(f, 26, 1);
  Put16(f, kBitCount, 8);
  Put32(f, kSizeImage, static_cast<std::uint32_t>(row * h));
  Put32(f, kClrUsed, clrUsed);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    f[54 + 4 * i] = palette[i].b;
    f[54 + 4 * i + 1] = palette[i].g;
    f[54 + 4 * i + 2] = palette[i].r;
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f[54 + pal + y * row + x] = index(x, y);
  return f;
}

}  // namespace testbmp
