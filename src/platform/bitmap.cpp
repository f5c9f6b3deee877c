// The ARGB software surface and its BMP decoder.
#include "platform/bitmap.h"

#include <SDL.h>

#include <cstring>
#include <utility>

namespace plat {
namespace {

// Holds a picture as 32-bit ARGB pixels in an SDL surface and fills it from BMP bytes. LoadBmp
// reads the header through ReadLe32 and ReadLe16, then masks and palette, checks that the rows fit
// in the data, and converts each pixel to 0xAARRGGBB. It decodes into a local Bitmap and moves
// that into this one as its last step, so a failed load leaves the bitmap empty. An empty bitmap
// has a null surface_ and zero sizes, which Row, PixelAt and Fill rely on.
std::uint32_t ReadLe32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t ReadLe16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// One colour channel described by a bit mask, widened to 8 bits.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  // Finds the lowest set bit, then the length of the run of ones from there: 0x0000FF00 gives
  // shift 8 and bits 8. A zero mask returns early because the first loop would find no bit to stop
  // at.
  explicit Channel(std::uint32_t m) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1u)) ++shift;
    while (shift + bits < 32 && ((m >> (shift + bits)) & 1u)) ++bits;
  }
  // Rebuilds the mask from shift and bits, so one with a gap fails: 0x00F0F000 gives shift 12 and
  // bits 4, which rebuild only 0x0000F000. A 32-bit run is handled apart because shifting a 32-bit
  // value by 32 is undefined.
  bool Contiguous() const {
    return !mask || mask == (((bits == 32) ? 0xFFFFFFFFu : ((1u << bits) - 1)) << shift);
  }
  int Extract(std::uint32_t v) const {
    if (!mask) return 0;
    std::uint32_t x = (v & mask) >> shift;
    // Wide channels keep their top 8 bits: a 10-bit 1023 becomes 1023 >> 2 = 255.
    if (bits >= 8) return static_cast<int>(x >> (bits - 8));
    std::uint32_t max = (1u << bits) - 1;
    // Narrow channels are scaled with rounding so that the largest value reaches 255: a 5-bit 16
    // becomes (4080 + 15) / 31 = 132.
    return static_cast<int>((x * 255 + max / 2) / max);
  }
};

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;
constexpr std::size_t kFileHeaderSize = 14;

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
  // Set only once the surface exists, so a failed allocation leaves the bitmap empty, and before
  // Fill, which loops over these sizes.
  width_ = width;
  height_ = height;
  Fill(0xFF000000u);
}

Bitmap::~Bitmap() { Reset(); }

// Leaves other empty, so its destructor does not free the surface handed over here.
Bitmap::Bitmap(Bitmap&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      has_alpha_(std::exchange(other.has_alpha_, false)) {}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  // Without this check a self-move would free the surface in Reset and lose the picture.
  if (this != &other) {
    Reset();
    surface_ = std::exchange(other.surface_, nullptr);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    has_alpha_ = std::exchange(other.has_alpha_, false);
  }
  return *this;
}

void Bitmap::Reset() {
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
  width_ = height_ = 0;
  has_alpha_ = false;
}

std::uint32_t* Bitmap::Row(int y) {
  if (!surface_ || y < 0 || y >= height_) return nullptr;
  // Steps in bytes by pitch, not by width, because SDL may pad the rows.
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
  if (!data) return false;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);

  // A file starts with "BM" and says where its pixels are; a resource is a bare DIB whose
  // pixels follow the header and palette.
  std::size_t dib = 0;
  std::size_t pixel_offset = 0;  // 0 = right after the palette
  if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
    if (size < kFileHeaderSize) return false;
    std::uint32_t file_size = ReadLe32(bytes + 2);
    if (file_size != 0 && file_size > size) return false;  // truncated
    pixel_offset = ReadLe32(bytes + 10);
    if (pixel_offset < kFileHeaderSize || pixel_offset > size) return false;
    dib = kFileHeaderSize;
  }
  // Cannot wrap: dib is 0, or 14 after size was found to be at least 14.
  if (size - dib < 4) return false;
  const std::uint32_t header_size = ReadLe32(bytes + dib);
  // From here the whole header lies inside the data, so fields below header_size need no further
  // bounds check.
  if (header_size > size - dib) return false;

  std::int64_t width = 0;
  std::int64_t height = 0;
  int bit_count = 0;
  std::uint32_t compression = kBiRgb;
  std::uint32_t colours_used = 0;
  int palette_entry = 4;
  std::uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  bool have_masks = false;
  std::size_t after_header = dib + header_size;

  if (header_size == 12) {  // the old core header: 16-bit sizes, 3-byte palette entries
    width = ReadLe16(bytes + dib + 4);
    height = static_cast<std::int16_t>(ReadLe16(bytes + dib + 6));
    if (ReadLe16(bytes + dib + 8) != 1) return false;
    bit_count = ReadLe16(bytes + dib + 10);
    palette_entry = 3;
  } else if (header_size >= 40 && header_size <= 124) {
    width = static_cast<std::int32_t>(ReadLe32(bytes + dib + 4));
    height = static_cast<std::int32_t>(ReadLe32(bytes + dib + 8));
    if (ReadLe16(bytes + dib + 12) != 1) return false;
    bit_count = ReadLe16(bytes + dib + 14);
    compression = ReadLe32(bytes + dib + 16);
    colours_used = ReadLe32(bytes + dib + 32);
    if (compression == kBiBitfields || compression == kBiAlphaBitfields) {
      if (bit_count != 32) return false;
      const int count = compression == kBiAlphaBitfields ? 4 : 3;
      std::size_t mask_at = dib + 40;
      // True from 52 bytes for three masks and from 56 for four. The loop below also picks up an
      // alpha mask under kBiBitfields when the header reaches 56 bytes.
      if (header_size >= 40 + 4u * count) {
        // Masks inside a larger header (V3/V4/V5); V4 and up always carry an alpha mask.
        for (int i = 0; i < 4 && 40u + 4u * i + 4 <= header_size; ++i)
          masks[i] = ReadLe32(bytes + mask_at + 4 * i);
      } else {
        // Masks follow a plain 40-byte header.
        if (header_size != 40 || size - after_header < 4u * count) return false;
        for (int i = 0; i < count; ++i) masks[i] = ReadLe32(bytes + mask_at + 4 * i);
        after_header += 4u * count;
      }
      have_masks = true;
    } else if (compression != kBiRgb) {
      return false;  // run-length and embedded JPEG/PNG pictures are not ours to decode
    }
  } else {
    return false;
  }

  if (bit_count != 1 && bit_count != 4 && bit_count != 8 && bit_count != 24 && bit_count != 32)
    return false;
  const bool top_down = height < 0;
  // Held in 64 bits, even a height of -2147483648 can be negated.
  if (top_down) height = -height;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
      width * height > kMaxPixels) {
    return false;
  }

  // Palette.
  std::uint32_t palette[256];
  std::uint32_t palette_count = 0;
  if (bit_count <= 8) {
    const std::uint32_t max_colours = 1u << bit_count;
    if (colours_used > max_colours) return false;
    // A count of 0 means a full palette: 2, 16 or 256 entries for 1, 4 or 8 bits. The limit
    // checked above keeps the writes inside palette[256].
    palette_count = colours_used ? colours_used : max_colours;
    const std::size_t palette_bytes = static_cast<std::size_t>(palette_count) * palette_entry;
    if (palette_bytes > size - after_header) return false;
    for (std::uint32_t i = 0; i < palette_count; ++i) {
      const unsigned char* e = bytes + after_header + i * palette_entry;
      // Entries are stored blue, green, red; a fourth byte, if there is one, is ignored and the
      // colour is made opaque.
      palette[i] = 0xFF000000u | (static_cast<std::uint32_t>(e[2]) << 16) |
                   (static_cast<std::uint32_t>(e[1]) << 8) | e[0];
    }
    after_header += palette_bytes;
  }
  if (pixel_offset == 0) pixel_offset = after_header;
  // A file may leave a gap before its pixels, but they may not start inside the header, masks or
  // palette.
  if (pixel_offset < after_header || pixel_offset > size) return false;

  // Rows are padded to 4 bytes; every row must lie inside the data.
  const std::int64_t stride = ((width * bit_count + 31) / 32) * 4;
  if (stride * height > static_cast<std::int64_t>(size - pixel_offset)) return false;

  // Without stored masks a 32-bit pixel is read as 0xAARRGGBB, its top byte counting as alpha
  // until the check after the loop.
  const Channel red(have_masks ? masks[0] : 0x00FF0000u);
  const Channel green(have_masks ? masks[1] : 0x0000FF00u);
  const Channel blue(have_masks ? masks[2] : 0x000000FFu);
  const Channel alpha(have_masks ? masks[3] : 0xFF000000u);
  if (!red.Contiguous() || !green.Contiguous() || !blue.Contiguous() || !alpha.Contiguous())
    return false;

  Bitmap out(static_cast<int>(width), static_cast<int>(height));
  if (out.IsEmpty()) return false;
  const int w = static_cast<int>(width);
  bool any_visible = false;      // some alpha above 0
  bool any_translucent = false;  // some alpha below 255
  for (int y = 0; y < out.height_; ++y) {
    // Output rows run from the top, so a bottom-up picture is read backwards: with height 3, row 0
    // comes from stored row 2.
    const unsigned char* src = bytes + pixel_offset + (top_down ? y : out.height_ - 1 - y) * stride;
    std::uint32_t* dst = out.Row(y);
    for (int x = 0; x < w; ++x) {
      std::uint32_t argb;
      if (bit_count == 32) {
        const std::uint32_t v = ReadLe32(src + 4 * x);
        const int a = alpha.mask ? alpha.Extract(v) : 255;
        any_visible |= a != 0;
        any_translucent |= a != 255;
        argb = (static_cast<std::uint32_t>(a) << 24) |
               (static_cast<std::uint32_t>(red.Extract(v)) << 16) |
               (static_cast<std::uint32_t>(green.Extract(v)) << 8) |
               static_cast<std::uint32_t>(blue.Extract(v));
      } else if (bit_count == 24) {
        const unsigned char* p = src + 3 * x;
        argb = 0xFF000000u | (static_cast<std::uint32_t>(p[2]) << 16) |
               (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
      } else {
        const int bit = x * bit_count;
        // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 3 gives bit 12,
        // so byte 1 with shift 0, the low half.
        const int shift = 8 - bit_count - (bit & 7);
        const std::uint32_t index = (src[bit >> 3] >> shift) & ((1u << bit_count) - 1);
        // An index past a short palette shows black rather than reading past it.
        argb = index < palette_count ? palette[index] : 0xFF000000u;
      }
      dst[x] = argb;
    }
  }
  // A 32-bit picture whose alpha is all zero was written without alpha: show it opaque.
  if (bit_count == 32 && alpha.mask) {
    if (any_visible) {
      // A picture whose alpha is 255 throughout counts as having none.
      out.has_alpha_ = any_translucent;
    } else {
      for (int y = 0; y < out.height_; ++y) {
        std::uint32_t* row = out.Row(y);
        for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
      }
    }
  }
  *this = std::move(out);
  return true;
}

}  // namespace plat
