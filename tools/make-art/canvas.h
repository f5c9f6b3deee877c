// The painting kit of make-art: colours, a seeded generator, value noise, a float canvas
// with anti-aliased shapes, and writers for BMP pictures and WAV sound.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct Rgb {
  float r, g, b;
};
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb Mix(Rgb a, Rgb b, float t) { return a * (1.0f - t) + b * t; }
// 0..255 components, the way colours are picked by eye.
inline Rgb Hex(int rgb) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f};
}

inline float Clamp01(float x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }
inline float SmoothStep(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
inline float Fract(float x) { return x - std::floor(x); }
constexpr float kPi = 3.14159265358979f;

// splitmix64: a small generator of our own, so every build paints the same pictures
// whatever the C library's rand() does.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  float Uniform() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

 private:
  std::uint64_t state_;
};

// Smooth value noise in 0..1 on a unit lattice; the seed picks an independent field.
float ValueNoise(float x, float y, std::uint32_t seed);
// Sum of `octaves` noise layers, each twice as fine and half as strong; 0..1.
float Fbm(float x, float y, int octaves, std::uint32_t seed);

// A picture of linear 0..1 RGBA floats, row 0 at the top.
class Canvas {
 public:
  Canvas(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Rgb Get(int x, int y) const;
  float Alpha(int x, int y) const { return px_[Index(x, y) + 3]; }
  void Set(int x, int y, Rgb c, float alpha = 1.0f);
  // Paints c over the pixel with coverage a (0..1); alpha accumulates like paint.
  void Blend(int x, int y, Rgb c, float a);
  // Adds light: c × a is added to the colour.
  void AddLight(int x, int y, Rgb c, float a);
  // Bilinear sample at pixel coordinates (centres at +0.5), clamped at the borders.
  Rgb Sample(float x, float y) const;

  // Anti-aliased shapes in pixel coordinates.
  void FillDisc(float cx, float cy, float r, Rgb c, float a = 1.0f);
  void FillEllipse(float cx, float cy, float rx, float ry, Rgb c, float a = 1.0f);
  // A round-capped stroke from (x0, y0) to (x1, y1) whose width goes from w0 to w1.
  void Stroke(float x0, float y0, float x1, float y1, float w0, float w1, Rgb c, float a = 1.0f);
  void FillRect(int x0, int y0, int x1, int y1, Rgb c, float a = 1.0f);

 private:
  std::size_t Index(int x, int y) const { return (static_cast<std::size_t>(y) * width_ + x) * 4; }
  int width_, height_;
  std::vector<float> px_;
};

// Box-filters a canvas down by an integer factor (supersampled drawing).
Canvas Downsample(const Canvas& big, int factor);

// Appends the low `bytes` bytes of value, least significant first, as the file formats want.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes);
// Bytes of an uncompressed bottom-up BMP: 24 bits, or 32 bits with alpha in the 4th byte.
std::vector<std::uint8_t> EncodeBmp(const Canvas& canvas, int bits);
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
// 16-bit PCM WAV of interleaved samples in -1..1.
std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int rate, int channels);

}  // namespace art
