// ReadBmpRgb, ReadBmpRgba, ReadBmpFile and their checks of every header field.
#include "assets/bmp_reader.h"

#include "platform/os/fd.h"
#include "platform/os/fd_io.h"
#include "platform/os/regular_file.h"

namespace {

// The file header's type and the information header's basic sanity: a known size, an
// upright picture of sane sides, no compression.
bool HeadersUsable(const std::uint8_t* data, std::size_t size, plat::BmpHeader& header) {
  if (!plat::DecodeBmpHeader(data, size, &header) || !header.hasFileHeader) return false;
  const BmpInfoHeader& info = header.info;
  if (info.biSize < plat::kBmpInfoHeaderBytes) return false;
  if (info.biWidth <= 0 || info.biWidth > kMaxBmpSide) return false;
  // Pictures stored top row first (negative height) are not supported.
  if (info.biHeight <= 0 || info.biHeight > kMaxBmpSide) return false;
  return info.biCompression == plat::kBmpUncompressed;
}

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  // A FIFO planted at the path can neither hang the load nor be read.
  std::int64_t size = 0;
  const plat::Fd fd = plat::OpenRegularFile(path, &size);
  if (!fd.Valid() || size < 0 || static_cast<std::uint64_t>(size) > kMaxBmpFileBytes) {
    return bytes;
  }
  bytes.resize(static_cast<std::size_t>(size));
  // A file that shrank while being read is refused like a damaged one.
  if (!plat::ReadExactly(fd.Get(), bytes.data(), bytes.size())) bytes.clear();
  return bytes;
}

std::vector<std::uint8_t> ParseBmpRgb(const std::uint8_t* data, std::size_t size,
                                      BmpInfoHeader& header) {
  std::vector<std::uint8_t> rgb;
  plat::BmpHeader headers;
  const bool usable = HeadersUsable(data, size, headers);
  header = headers.info;
  if (!usable || header.biBitCount != 24) return rgb;
  const std::size_t width = static_cast<std::size_t>(header.biWidth);
  const std::size_t height = static_cast<std::size_t>(header.biHeight);
  const std::size_t row = BmpRowBytes(24, header.biWidth);
  const std::size_t needed = row * height;
  // A size of 0 is allowed for uncompressed pictures; a stated size too small for the
  // picture's own dimensions means the header is damaged.
  if (header.biSizeImage != 0 && header.biSizeImage < needed) return rgb;
  const std::uint32_t offset = headers.bfOffBits;
  if (offset < headers.paletteAt || offset > size || size - offset < needed) return rgb;
  rgb.resize(width * height * 3);
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* src = data + offset + y * row;
    std::uint8_t* dst = &rgb[y * width * 3];
    for (std::size_t x = 0; x < width; ++x) {
      dst[3 * x] = src[3 * x + 2];
      dst[3 * x + 1] = src[3 * x + 1];
      dst[3 * x + 2] = src[3 * x];
    }
  }
  return rgb;
}

std::vector<std::uint8_t> ReadBmpRgb(const std::string& path, BmpInfoHeader& header) {
  std::vector<std::uint8_t> file = ReadWholeFile(path);
  return ParseBmpRgb(file.data(), file.size(), header);
}

std::vector<std::uint8_t> RgbToRgba(const std::vector<std::uint8_t>& rgb) {
  const std::size_t pixels = rgb.size() / 3;
  std::vector<std::uint8_t> rgba(pixels * 4);
  const std::uint8_t* src = rgb.data();
  std::uint8_t* dst = rgba.data();
  for (std::size_t i = 0; i < pixels; ++i, src += 3, dst += 4) {
    dst[0] = src[0];
    dst[1] = src[1];
    dst[2] = src[2];
    // Only exact black is the transparent colour.
    dst[3] = (src[0] | src[1] | src[2]) == 0 ? 0 : 255;
  }
  return rgba;
}

std::vector<std::uint8_t> ReadBmpRgba(const std::string& path, BmpInfoHeader& header) {
  return RgbToRgba(ReadBmpRgb(path, header));
}

bool ParseBmpFile(const std::uint8_t* data, std::size_t size, BmpImage& image) {
  image.buffer.clear();
  image.pInfo = nullptr;
  image.pPalette = nullptr;
  image.pBits = nullptr;
  image.nPaletteEntries = 0;
  plat::BmpHeader headers;
  if (!HeadersUsable(data, size, headers)) return false;
  const BmpInfoHeader& header = headers.info;
  const int bits = header.biBitCount;
  if (bits != 8 && bits != 24 && bits != 32) return false;
  const std::size_t body = size - plat::kBmpFileHeaderBytes;
  std::size_t pixelsAt = header.biSize;
  std::size_t entries = 0;
  if (bits == 8) {
    entries = header.biClrUsed == 0 ? 256 : header.biClrUsed;
    if (entries > 256 || entries * 4 > body - pixelsAt) return false;
    pixelsAt += entries * 4;
  }
  const std::size_t needed =
      BmpRowBytes(bits, header.biWidth) * static_cast<std::size_t>(header.biHeight);
  if (body - pixelsAt < needed) return false;
  image.buffer.assign(data + plat::kBmpFileHeaderBytes, data + size);
  image.info = header;
  image.pInfo = &image.info;
  image.pPalette = bits == 8 ? image.buffer.data() + header.biSize : nullptr;
  image.nPaletteEntries = entries;
  image.pBits = image.buffer.data() + pixelsAt;
  return true;
}

bool ReadBmpFile(const std::string& path, BmpImage& image) {
  std::vector<std::uint8_t> file = ReadWholeFile(path);
  return ParseBmpFile(file.data(), file.size(), image);
}
