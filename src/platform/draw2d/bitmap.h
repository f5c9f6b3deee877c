// An owned 32-bit ARGB software surface, and its creation from BMP bytes.
#pragma once
#include <cstddef>
#include <cstdint>

struct SDL_Surface;

namespace plat {

// Pixels are 0xAARRGGBB words (SDL_PIXELFORMAT_ARGB8888), rows top to bottom, so the surface
// can be blitted straight onto an SDL window surface. Move-only; frees its surface.
class Bitmap {
 public:
  Bitmap() = default;
  // A width x height surface of opaque black; empty when the size is not positive or too big.
  Bitmap(int width, int height);
  ~Bitmap();
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  // The largest side and pixel count a Bitmap accepts (a BMP asking for more is refused).
  static constexpr int kMaxSide = 16384;
  static constexpr std::int64_t kMaxPixels = 64 * 1024 * 1024;

  // Decodes a BMP held in memory: a whole file ("BM" header) or a bare DIB as resources
  // store it. 1, 4, 8, 24 and 32 bits per pixel, uncompressed or 32-bit bitfields. Every
  // header field is checked against size; damaged or hostile data gives false and leaves
  // the bitmap empty. A 32-bit picture keeps its alpha when it has any (HasAlpha()).
  bool LoadBmp(const void* data, std::size_t size);

  bool IsEmpty() const { return surface_ == nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // True when the alpha channel carries transparency (a 32-bit BMP with non-opaque alpha).
  bool HasAlpha() const { return hasAlpha_; }
  void SetHasAlpha(bool hasAlpha) { hasAlpha_ = hasAlpha; }

  // Row y (0 = top) of Width() pixels; null when out of range.
  std::uint32_t* Row(int y);
  const std::uint32_t* Row(int y) const;
  // One pixel as 0xAARRGGBB; 0 outside the bitmap.
  std::uint32_t PixelAt(int x, int y) const;
  // Paints every pixel with one 0xAARRGGBB value.
  void Fill(std::uint32_t argb);

  // The SDL surface underneath (SDL_PIXELFORMAT_ARGB8888); null when empty.
  SDL_Surface* Surface() const { return surface_; }

 private:
  void Reset();

  SDL_Surface* surface_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool hasAlpha_ = false;
};

}  // namespace plat
