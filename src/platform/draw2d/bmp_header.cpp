// DecodeBmpHeader and BmpRowBytes.
#include "platform/draw2d/bmp_header.h"

namespace plat {
namespace {

// Turns the leading bytes of a BMP into a BmpHeader and computes padded row lengths. The decoder
// resets the result, steps over an optional file header, then lets the information header's own
// length pick the field layout. Each length is checked before the bytes it covers are read, and
// the helpers rely on that because they check nothing themselves, except the mask step, which
// tests for masks after a 40-byte header. On failure the result keeps whatever was decoded up to
// then.
std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t Le32(const unsigned char* p) {
  // Each byte is widened before shifting, as a top byte of 0x80 or more would not fit a signed int
  // after << 24.
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void DecodeCoreHeader(const unsigned char* p, BmpInfoHeader* info) {
  info->biWidth = Le16(p + 4);
  // The cast keeps the sign: 0xFFFE becomes -2, not 65534.
  info->biHeight = static_cast<std::int16_t>(Le16(p + 6));
  info->biPlanes = Le16(p + 8);
  info->biBitCount = Le16(p + 10);
}

void DecodeInfoHeader(const unsigned char* p, BmpInfoHeader* info) {
  info->biWidth = static_cast<std::int32_t>(Le32(p + 4));
  info->biHeight = static_cast<std::int32_t>(Le32(p + 8));
  info->biPlanes = Le16(p + 12);
  info->biBitCount = Le16(p + 14);
  info->biCompression = Le32(p + 16);
  info->biSizeImage = Le32(p + 20);
  info->biXPelsPerMeter = static_cast<std::int32_t>(Le32(p + 24));
  info->biYPelsPerMeter = static_cast<std::int32_t>(Le32(p + 28));
  info->biClrUsed = Le32(p + 32);
  info->biClrImportant = Le32(p + 36);
}

// The masks of bitfields compression: inside a larger header (V3 and later; V4 and later
// always carry an alpha mask), or right after a plain 40-byte one.
bool DecodeMasks(const unsigned char* bytes, std::size_t size, BmpHeader* h) {
  const std::size_t count = h->info.biCompression == kBmpAlphaBitfields ? 4 : 3;
  const std::size_t maskAt = h->infoAt + kBmpInfoHeaderBytes;
  const std::size_t headerSize = h->info.biSize;
  if (headerSize >= kBmpInfoHeaderBytes + 4 * count) {
    // A 52-byte header yields three masks and leaves alpha 0; from 56 bytes on, the fourth is read
    // too, even when count is 3.
    for (std::size_t i = 0; i < 4 && kBmpInfoHeaderBytes + 4 * i + 4 <= headerSize; ++i)
      h->masks[i] = Le32(bytes + maskAt + 4 * i);
    return true;
  }
  // The subtraction cannot wrap, because the caller has checked that paletteAt is within size.
  if (headerSize != kBmpInfoHeaderBytes || size - h->paletteAt < 4 * count) return false;
  for (std::size_t i = 0; i < count; ++i) h->masks[i] = Le32(bytes + maskAt + 4 * i);
  // The palette starts after the masks, so with three of them it moves 12 bytes on.
  h->paletteAt += 4 * count;
  return true;
}

}  // namespace

bool DecodeBmpHeader(const void* data, std::size_t size, BmpHeader* header) {
  *header = BmpHeader();
  if (!data) return false;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  BmpHeader& h = *header;
  if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
    if (size < kBmpFileHeaderBytes) return false;
    h.hasFileHeader = true;
    h.bfSize = Le32(bytes + 2);
    h.bfOffBits = Le32(bytes + 10);
    h.infoAt = kBmpFileHeaderBytes;
  }
  // infoAt is nonzero only once size has been found to cover it, so this cannot wrap.
  if (size - h.infoAt < 4) return false;
  h.info.biSize = Le32(bytes + h.infoAt);
  if (h.info.biSize > size - h.infoAt) return false;
  if (h.info.biSize == kBmpCoreHeaderBytes) {
    DecodeCoreHeader(bytes + h.infoAt, &h.info);
    h.paletteEntry = 3;
  } else if (h.info.biSize >= kBmpInfoHeaderBytes) {
    DecodeInfoHeader(bytes + h.infoAt, &h.info);
  } else {
    return false;
  }
  h.paletteAt = h.infoAt + h.info.biSize;
  // Still 0 after a core header, which therefore never reaches the mask step.
  const std::uint32_t compression = h.info.biCompression;
  if (compression == kBmpBitfields || compression == kBmpAlphaBitfields)
    return DecodeMasks(bytes, size, &h);
  return true;
}

std::size_t BmpRowBytes(int bits, int width) {
  // Rounds up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words,
  // 16 bytes. Neither argument may be negative, as both are made unsigned first.
  return ((static_cast<std::size_t>(bits) * static_cast<std::size_t>(width) + 31) / 32) * 4;
}

}  // namespace plat
