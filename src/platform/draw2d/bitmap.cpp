// The ARGB software surface and its BMP decoder.
#include "platform/draw2d/bitmap.h"

#include <SDL.h>

#include <cstring>
#include <utility>

#include "platform/draw2d/bmp_header.h"

namespace plat {
namespace {

std::uint32_t ReadLe32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// One colour channel described by a bit mask, widened to 8 bits.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  explicit Channel(std::uint32_t m) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1u)) ++shift;
    while (shift + bits < 32 && ((m >> (shift + bits)) & 1u)) ++bits;
  }
  bool Contiguous() const {
    return !mask || mask == (((bits == 32) ? 0xFFFFFFFFu : ((1u << bits) - 1)) << shift);
  }
  int Extract(std::uint32_t v) const {
    if (!mask) return 0;
    std::uint32_t x = (v & mask) >> shift;
    if (bits >= 8) return static_cast<int>(x >> (bits - 8));
    std::uint32_t max = (1u << bits) - 1;
    return static_cast<int>((x * 255 + max / 2) / max);
  }
};

// The largest information header LoadBmp knows (V5).
constexpr std::uint32_t kMaxInfoHeaderBytes = 124;

// What LoadBmp takes from the headers of a picture it can decode.
struct BmpLayout {
  int width = 0;
  int height = 0;
  bool topDown = false;
  int bits = 0;
  std::uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha of a 32-bit picture
  std::size_t paletteAt = 0;
  std::size_t paletteEntry = 4;
  std::uint32_t coloursUsed = 0;
  std::size_t pixelsAt = 0;  // 0: right after the palette
};

// The headers, decoded and held against what LoadBmp decodes: 1, 4, 8, 24 or 32 bits,
// uncompressed or 32-bit bitfields, sides and pixel count within Bitmap's limits.
bool ReadHeader(const void* data, std::size_t size, BmpLayout* layout) {
  BmpHeader h;
  if (!DecodeBmpHeader(data, size, &h)) return false;
  if (h.hasFileHeader) {
    if (h.bfSize != 0 && h.bfSize > size) return false;  // truncated
    if (h.bfOffBits < kBmpFileHeaderBytes || h.bfOffBits > size) return false;
    layout->pixelsAt = h.bfOffBits;
  }
  const BmpInfoHeader& info = h.info;
  if (info.biSize > kMaxInfoHeaderBytes || info.biPlanes != 1) return false;
  const int bits = info.biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  const bool bitfields =
      info.biCompression == kBmpBitfields || info.biCompression == kBmpAlphaBitfields;
  if (bitfields && bits != 32) return false;
  // Run-length and embedded JPEG/PNG pictures are not ours to decode.
  if (!bitfields && info.biCompression != kBmpUncompressed) return false;
  const std::int64_t width = info.biWidth;
  std::int64_t height = info.biHeight;
  layout->topDown = height < 0;
  if (layout->topDown) height = -height;
  if (width <= 0 || height <= 0 || width > Bitmap::kMaxSide || height > Bitmap::kMaxSide ||
      width * height > Bitmap::kMaxPixels) {
    return false;
  }
  layout->width = static_cast<int>(width);
  layout->height = static_cast<int>(height);
  layout->bits = bits;
  const std::uint32_t plain[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u};
  for (int i = 0; i < 4; ++i) {
    layout->masks[i] = bitfields ? h.masks[i] : plain[i];
    if (!Channel(layout->masks[i]).Contiguous()) return false;
  }
  layout->paletteAt = h.paletteAt;
  layout->paletteEntry = h.paletteEntry;
  layout->coloursUsed = info.biClrUsed;
  return true;
}

// The palette of a picture of 8 bits or fewer as opaque 0xAARRGGBB colours; *count entries.
// Moves layout->paletteAt past it.
bool ReadPalette(const unsigned char* bytes, std::size_t size, BmpLayout* layout,
                 std::uint32_t (&palette)[256], std::uint32_t* count) {
  *count = 0;
  if (layout->bits > 8) return true;
  const std::uint32_t maxColours = 1u << layout->bits;
  if (layout->coloursUsed > maxColours) return false;
  *count = layout->coloursUsed ? layout->coloursUsed : maxColours;
  const std::size_t paletteBytes = static_cast<std::size_t>(*count) * layout->paletteEntry;
  if (paletteBytes > size - layout->paletteAt) return false;
  for (std::uint32_t i = 0; i < *count; ++i) {
    const unsigned char* e = bytes + layout->paletteAt + i * layout->paletteEntry;
    palette[i] = 0xFF000000u | (static_cast<std::uint32_t>(e[2]) << 16) |
                 (static_cast<std::uint32_t>(e[1]) << 8) | e[0];
  }
  layout->paletteAt += paletteBytes;
  return true;
}

// One pixel of a row as 0xAARRGGBB; a 32-bit pixel's alpha is told in *alpha.
std::uint32_t PixelOfRow(const unsigned char* row, int x, const BmpLayout& layout,
                         const Channel (&channels)[4], const std::uint32_t* palette,
                         std::uint32_t paletteCount, int* alpha) {
  if (layout.bits == 32) {
    const std::uint32_t v = ReadLe32(row + 4 * x);
    *alpha = channels[3].mask ? channels[3].Extract(v) : 255;
    return (static_cast<std::uint32_t>(*alpha) << 24) |
           (static_cast<std::uint32_t>(channels[0].Extract(v)) << 16) |
           (static_cast<std::uint32_t>(channels[1].Extract(v)) << 8) |
           static_cast<std::uint32_t>(channels[2].Extract(v));
  }
  if (layout.bits == 24) {
    const unsigned char* p = row + 3 * x;
    return 0xFF000000u | (static_cast<std::uint32_t>(p[2]) << 16) |
           (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
  }
  const int bit = x * layout.bits;
  const int shift = 8 - layout.bits - (bit & 7);
  const std::uint32_t index = (row[bit >> 3] >> shift) & ((1u << layout.bits) - 1);
  // An index past a short palette shows black rather than reading past it.
  return index < paletteCount ? palette[index] : 0xFF000000u;
}

// The rows, bottom row first unless the picture is top-down, into a new bitmap in *out.
bool ReadRows(const unsigned char* bytes, std::size_t size, const BmpLayout& layout,
              const std::uint32_t* palette, std::uint32_t paletteCount, Bitmap* out) {
  // A file says where its pixels are; in a bare DIB they follow the palette.
  const std::size_t pixelsAt = layout.pixelsAt ? layout.pixelsAt : layout.paletteAt;
  if (pixelsAt < layout.paletteAt || pixelsAt > size) return false;
  // Rows are padded to 4 bytes; every row must lie inside the data.
  const std::size_t stride = BmpRowBytes(layout.bits, layout.width);
  if (stride * static_cast<std::size_t>(layout.height) > size - pixelsAt) return false;

  Bitmap bitmap(layout.width, layout.height);
  if (bitmap.IsEmpty()) return false;
  const Channel channels[4] = {Channel(layout.masks[0]), Channel(layout.masks[1]),
                               Channel(layout.masks[2]), Channel(layout.masks[3])};
  bool anyVisible = false;      // some alpha above 0
  bool anyTranslucent = false;  // some alpha below 255
  const int height = layout.height;
  for (int y = 0; y < height; ++y) {
    const unsigned char* src =
        bytes + pixelsAt + static_cast<std::size_t>(layout.topDown ? y : height - 1 - y) * stride;
    std::uint32_t* dst = bitmap.Row(y);
    for (int x = 0; x < layout.width; ++x) {
      int alpha = 255;
      dst[x] = PixelOfRow(src, x, layout, channels, palette, paletteCount, &alpha);
      anyVisible |= alpha != 0;
      anyTranslucent |= alpha != 255;
    }
  }
  // A 32-bit picture whose alpha is all zero was written without alpha: show it opaque.
  if (layout.bits == 32 && channels[3].mask) {
    if (anyVisible) {
      bitmap.SetHasAlpha(anyTranslucent);
    } else {
      for (int y = 0; y < height; ++y) {
        std::uint32_t* row = bitmap.Row(y);
        for (int x = 0; x < layout.width; ++x) row[x] |= 0xFF000000u;
      }
    }
  }
  *out = std::move(bitmap);
  return true;
}

}  // namespace

Bitmap::Bitmap(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
      static_cast<std::int64_t>(width) * height > kMaxPixels) {
    return;
  }
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) return;
  // Blitting this surface onto a window must copy it, not blend it.
  SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
  width_ = width;
  height_ = height;
  Fill(0xFF000000u);
}

Bitmap::~Bitmap() { Reset(); }

Bitmap::Bitmap(Bitmap&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      hasAlpha_(std::exchange(other.hasAlpha_, false)) {}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  if (this != &other) {
    Reset();
    surface_ = std::exchange(other.surface_, nullptr);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    hasAlpha_ = std::exchange(other.hasAlpha_, false);
  }
  return *this;
}

void Bitmap::Reset() {
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
  width_ = height_ = 0;
  hasAlpha_ = false;
}

std::uint32_t* Bitmap::Row(int y) {
  if (!surface_ || y < 0 || y >= height_) return nullptr;
  return reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(surface_->pixels) +
                                          static_cast<std::ptrdiff_t>(y) * surface_->pitch);
}

const std::uint32_t* Bitmap::Row(int y) const { return const_cast<Bitmap*>(this)->Row(y); }

std::uint32_t Bitmap::PixelAt(int x, int y) const {
  const std::uint32_t* row = Row(y);
  if (!row || x < 0 || x >= width_) return 0;
  return row[x];
}

void Bitmap::Fill(std::uint32_t argb) {
  for (int y = 0; y < height_; ++y) {
    std::uint32_t* row = Row(y);
    for (int x = 0; x < width_; ++x) row[x] = argb;
  }
}

bool Bitmap::LoadBmp(const void* data, std::size_t size) {
  Reset();
  BmpLayout layout;
  if (!ReadHeader(data, size, &layout)) return false;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  std::uint32_t palette[256];
  std::uint32_t paletteCount = 0;
  if (!ReadPalette(bytes, size, &layout, palette, &paletteCount)) return false;
  return ReadRows(bytes, size, layout, palette, paletteCount, this);
}

}  // namespace plat
