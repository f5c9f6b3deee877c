// Parsers of BMP files for the texture loaders. Every field is checked against the file's
// real length and the picture's own size before it is used: a damaged file gives no
// picture, never a read outside the data.
//
// They share their header decoder with plat::Bitmap::LoadBmp but take far less, on purpose:
// only files with the "BM" header and an information header of 40 bytes or more, with
// uncompressed rows stored bottom row first, of 8, 24 or 32 bits (24 alone for the RGB
// reads). The loaders hand the file's own rows to OpenGL as they are, or scale and expand
// them in the one layout they know; a top-down, bitfield or 1- or 4-bit picture would need a
// conversion that no texture of ours ever needs, since every picture they read is one the
// program unpacked itself. Anything else is therefore a damaged file, and refusing it keeps
// the code that trusts the layout small. The dialog pictures and icons, which do come in
// those other shapes, go through plat::Bitmap.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw2d/bmp_header.h"

using plat::BmpInfoHeader;
using plat::BmpRowBytes;

// The largest side either loader accepts; larger pictures are refused as damaged.
constexpr std::int32_t kMaxBmpSide = 16384;
// Files above this size are not read at all.
constexpr std::size_t kMaxBmpFileBytes = std::size_t{1} << 28;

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
