// Parsers of BMP files for the texture loaders. Every field is checked against the file's
// real length and the picture's own size before it is used: a damaged file gives no
// picture, never a read outside the data.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The fields of the 40-byte information header, decoded from little-endian bytes.
struct BmpInfoHeader {
  std::uint32_t biSize = 0;
  std::int32_t biWidth = 0;
  std::int32_t biHeight = 0;
  std::uint16_t biPlanes = 0;
  std::uint16_t biBitCount = 0;
  std::uint32_t biCompression = 0;
  std::uint32_t biSizeImage = 0;
  std::int32_t biXPelsPerMeter = 0;
  std::int32_t biYPelsPerMeter = 0;
  std::uint32_t biClrUsed = 0;
  std::uint32_t biClrImportant = 0;
};

// The largest side either loader accepts; larger pictures are refused as damaged.
constexpr std::int32_t kMaxBmpSide = 16384;
// Files above this size are not read at all.
constexpr std::size_t kMaxBmpFileBytes = std::size_t{1} << 28;

// The padded size in bytes of one row of `width` pixels of `bits` bits.
std::size_t BmpRowBytes(int bits, int width);

// The picture of LoadTexture: the whole file after its 14-byte file header, the decoded
// information header, and views of the palette (8 bits per pixel only) and the pixels.
// Views point into `buffer`, so the image is not copyable.
struct BmpImage {
  BmpImage() = default;
  BmpImage(const BmpImage&) = delete;
  BmpImage& operator=(const BmpImage&) = delete;

  std::vector<std::uint8_t> buffer;
  BmpInfoHeader info;
  const BmpInfoHeader* pInfo = nullptr;
  const std::uint8_t* pPalette = nullptr;  // 4-byte entries: blue, green, red, reserved
  std::size_t nPaletteEntries = 0;
  const std::uint8_t* pBits = nullptr;  // rows bottom first, padded to 4 bytes
};

// Uncompressed 24-bit pictures as tightly packed red-green-blue rows, bottom row first
// (any row padding of the file is dropped). Empty when the file is missing or damaged.
std::vector<std::uint8_t> ReadBmpRgb(const std::string& path, BmpInfoHeader& header);
std::vector<std::uint8_t> ParseBmpRgb(const std::uint8_t* data, std::size_t size,
                                      BmpInfoHeader& header);
// As ReadBmpRgb with a fourth byte: alpha 0 for pure black, 255 for every other colour.
std::vector<std::uint8_t> ReadBmpRgba(const std::string& path, BmpInfoHeader& header);
std::vector<std::uint8_t> RgbToRgba(const std::vector<std::uint8_t>& rgb);

// Uncompressed 8-, 24- or 32-bit pictures for LoadTexture; false when missing or damaged.
bool ReadBmpFile(const std::string& path, BmpImage& image);
bool ParseBmpFile(const std::uint8_t* data, std::size_t size, BmpImage& image);

// The whole file, or empty when it cannot be read or exceeds kMaxBmpFileBytes.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);
