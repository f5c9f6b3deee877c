// DecodeBmpHeader: the headers at the start of a BMP, decoded from their little-endian bytes
// and checked against the data's length, for every reader of BMPs in the program.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat {

// The fields of the information header, named as the format names them. A 12-byte core
// header is widened to them: its sides are 16-bit, and it has no compression or palette size.
struct BmpInfoHeader {
  std::uint32_t biSize = 0;
  std::int32_t biWidth = 0;
  std::int32_t biHeight = 0;  // negative: the rows are stored top row first
  std::uint16_t biPlanes = 0;
  std::uint16_t biBitCount = 0;
  std::uint32_t biCompression = 0;
  std::uint32_t biSizeImage = 0;
  std::int32_t biXPelsPerMeter = 0;
  std::int32_t biYPelsPerMeter = 0;
  std::uint32_t biClrUsed = 0;
  std::uint32_t biClrImportant = 0;
};

// Values of biCompression.
constexpr std::uint32_t kBmpUncompressed = 0;
constexpr std::uint32_t kBmpBitfields = 3;
constexpr std::uint32_t kBmpAlphaBitfields = 6;

// The length of the "BM" file header and of the information header of today's files.
constexpr std::size_t kBmpFileHeaderBytes = 14;
constexpr std::size_t kBmpInfoHeaderBytes = 40;
constexpr std::size_t kBmpCoreHeaderBytes = 12;

// What the headers of a BMP say, and where the parts after them start (offsets from the
// start of the data).
struct BmpHeader {
  bool hasFileHeader = false;   // the data starts with the "BM" file header
  std::uint32_t bfSize = 0;     // the file's length by its file header
  std::uint32_t bfOffBits = 0;  // where the pixels are by the file header; 0 without one
  BmpInfoHeader info;
  std::size_t infoAt = 0;  // kBmpFileHeaderBytes, or 0 in a bare DIB (as resources hold it)
  // For bitfields compression: the red, green, blue and alpha masks (alpha 0 when the header
  // has none).
  std::uint32_t masks[4] = {0, 0, 0, 0};
  std::size_t paletteAt = 0;     // after the information header and any masks that follow it
  std::size_t paletteEntry = 4;  // bytes of one palette entry: 3 after a core header
};

// Decodes the headers at the start of `data`: the file header when the data starts with "BM",
// then a core header or an information header of 40 bytes or more, then, for bitfields
// compression, masks that follow a 40-byte header. False when a header does not fit in `size`
// or its length is none of those; no other field is judged: each reader checks what it takes.
bool DecodeBmpHeader(const void* data, std::size_t size, BmpHeader* header);

// The padded length in bytes of one row of `width` pixels of `bits` bits.
std::size_t BmpRowBytes(int bits, int width);

}  // namespace plat
