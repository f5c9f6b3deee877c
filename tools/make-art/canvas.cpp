// Noise, canvas drawing and the BMP and WAV encoders of make-art.
#include "canvas.h"

#include <algorithm>
#include <cstdio>

namespace art {
namespace {

// Hashes a lattice point and seed to a repeatable value. Unsigned arithmetic wraps on overflow, so
// negative coordinates are valid input too.
float LatticeValue(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                    static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // The low 24 bits divided by 2^24 - 1 give 0 to 1 with both ends reachable.
  return static_cast<float>(h & 0xFFFFFF) / 16777215.0f;
}

// Clamping comes first because colours may pass 1 after AddLight; 0.5 becomes 127.5 and rounds to
// 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

}  // namespace

// Appends the low byte first, so 54 in four bytes is 54, 0, 0, 0. At most four bytes can be asked
// for, as the shift must stay below 32.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

float ValueNoise(float x, float y, std::uint32_t seed) {
  // Floor, not truncation, keeps cells continuous below zero: -0.25 lies in cell -1 at fraction
  // 0.75.
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = x - ix, fy = y - iy;
  // This easing has zero slope at 0 and 1, so neighbouring cells join without a crease.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float a = LatticeValue(ix, iy, seed), b = LatticeValue(ix + 1, iy, seed);
  float c = LatticeValue(ix, iy + 1, seed), d = LatticeValue(ix + 1, iy + 1, seed);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Sums octaves of halving weight and divides by the total, 0.875 for three octaves, which keeps
// the result in 0..1. Needs at least one octave, or the division is 0 by 0.
float Fbm(float x, float y, int octaves, std::uint32_t seed) {
  float sum = 0, weight = 0.5f, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += weight * ValueNoise(x, y, seed + 17u * i);
    total += weight;
    // The scale just over 2 and the offsets keep the lattices of successive octaves from lining
    // up.
    x = x * 2.03f + 11.7f;
    y = y * 2.03f + 5.3f;
    weight *= 0.5f;
  }
  return sum / total;
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), px_(static_cast<std::size_t>(width) * height * 4, 0.0f) {}

Rgb Canvas::Get(int x, int y) const {
  const float* p = &px_[Index(x, y)];
  return {p[0], p[1], p[2]};
}

// Replaces colour and alpha outright and, unlike Blend, does no Inside check, so the caller must
// stay within the canvas.
void Canvas::Set(int x, int y, Rgb c, float alpha) {
  float* p = &px_[Index(x, y)];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = alpha;
}

void Canvas::Blend(int x, int y, Rgb c, float a) {
  if (!Inside(x, y) || a <= 0) return;
  a = std::min(a, 1.0f);
  float* p = &px_[Index(x, y)];
  p[0] += (c.r - p[0]) * a;
  p[1] += (c.g - p[1]) * a;
  p[2] += (c.b - p[2]) * a;
  // Coverage accumulates towards 1: 0.5 over 0.5 gives 0.75.
  p[3] += (1 - p[3]) * a;
}

// Adds without an upper limit and leaves alpha alone; the excess is cut only when ToByte encodes
// it.
void Canvas::AddLight(int x, int y, Rgb c, float a) {
  if (!Inside(x, y) || a <= 0) return;
  float* p = &px_[Index(x, y)];
  p[0] += c.r * a;
  p[1] += c.g * a;
  p[2] += c.b * a;
}

Rgb Canvas::Sample(float x, float y) const {
  // Pixel centres lie at half coordinates, so (0.5, 0.5) returns pixel (0, 0) unmixed. Neighbours
  // beyond the border repeat the edge pixel.
  x -= 0.5f;
  y -= 0.5f;
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  auto at = [&](int xi, int yi) {
    return Get(std::clamp(xi, 0, width_ - 1), std::clamp(yi, 0, height_ - 1));
  };
  return Mix(Mix(at(x0, y0), at(x0 + 1, y0), fx), Mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx), fy);
}

void Canvas::FillDisc(float cx, float cy, float r, Rgb c, float a) {
  FillEllipse(cx, cy, r, r, c, a);
}

// Both radii must be nonzero, since the offsets are divided by them. The box reaches a pixel past
// the rim to hold the soft edge.
void Canvas::FillEllipse(float cx, float cy, float rx, float ry, Rgb c, float a) {
  int x0 = static_cast<int>(std::floor(cx - rx - 1)), x1 = static_cast<int>(std::ceil(cx + rx + 1));
  int y0 = static_cast<int>(std::floor(cy - ry - 1)), y1 = static_cast<int>(std::ceil(cy + ry + 1));
  float rmin = std::min(rx, ry);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      float d = (std::sqrt(dx * dx + dy * dy) - 1.0f) * rmin;  // ~ pixels outside the rim
      // Coverage is half on the rim and falls from full to none across about one pixel.
      Blend(x, y, c, a * Clamp01(0.5f - d));
    }
  }
}

void Canvas::Stroke(float x0, float y0, float x1, float y1, float w0, float w1, Rgb c, float a) {
  float pad = std::max(w0, w1) * 0.5f + 1.5f;
  int bx0 = static_cast<int>(std::floor(std::min(x0, x1) - pad));
  int bx1 = static_cast<int>(std::ceil(std::max(x0, x1) + pad));
  int by0 = static_cast<int>(std::floor(std::min(y0, y1) - pad));
  int by1 = static_cast<int>(std::ceil(std::max(y0, y1) + pad));
  float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  for (int y = by0; y <= by1; ++y) {
    for (int x = bx0; x <= bx1; ++x) {
      float px = x + 0.5f - x0, py = y + 0.5f - y0;
      // Clamping to the nearest point on the segment rounds the ends; a zero-length stroke becomes
      // a disc of diameter w0.
      float t = len2 > 0 ? Clamp01((px * dx + py * dy) / len2) : 0.0f;
      float ex = px - t * dx, ey = py - t * dy;
      // Widths are full widths, so 4 tapering to 2 has a half-width of 1.5 midway.
      float half = (w0 + (w1 - w0) * t) * 0.5f;
      float d = std::sqrt(ex * ex + ey * ey) - half;
      Blend(x, y, c, a * Clamp01(0.5f - d));
    }
  }
}

void Canvas::FillRect(int x0, int y0, int x1, int y1, Rgb c, float a) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) Blend(x, y, c, a);
}

// Averages factor x factor blocks; columns or rows left over by the integer division are dropped.
Canvas Downsample(const Canvas& big, int factor) {
  Canvas small(big.width() / factor, big.height() / factor);
  float n = static_cast<float>(factor * factor);
  for (int y = 0; y < small.height(); ++y) {
    for (int x = 0; x < small.width(); ++x) {
      Rgb sum{0, 0, 0};
      float alpha = 0;
      for (int j = 0; j < factor; ++j) {
        for (int i = 0; i < factor; ++i) {
          int bx = x * factor + i, by = y * factor + j;
          float a = big.Alpha(bx, by);
          sum = sum + big.Get(bx, by) * a;  // premultiplied, so edges do not darken
          alpha += a;
        }
      }
      // Colour is divided by summed alpha, but alpha by the block's area: one opaque red pixel
      // among four gives full red at alpha 0.25.
      small.Set(x, y, alpha > 0 ? sum * (1.0f / alpha) : Rgb{0, 0, 0}, alpha / n);
    }
  }
  return small;
}

std::vector<std::uint8_t> EncodeBmp(const Canvas& canvas, int bits) {
  const int w = canvas.width(), h = canvas.height();
  // Rows are padded to a multiple of four bytes: 3 pixels at 24 bits take 9 bytes and are stored
  // as 12.
  const std::uint32_t row = ((bits * w + 31) / 32) * 4;
  const std::uint32_t image = row * h;
  std::vector<std::uint8_t> out;
  out.reserve(54 + image);
  out.push_back('B');
  out.push_back('M');
  PutLe(out, 54 + image, 4);
  PutLe(out, 0, 4);
  PutLe(out, 54, 4);
  PutLe(out, 40, 4);
  PutLe(out, w, 4);
  // A positive height declares bottom-up rows, so it must agree with the order of the loop below.
  PutLe(out, h, 4);
  PutLe(out, 1, 2);
  PutLe(out, bits, 2);
  PutLe(out, 0, 4);  // uncompressed
  PutLe(out, image, 4);
  PutLe(out, 2835, 4);  // 72 dpi
  PutLe(out, 2835, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  for (int y = h - 1; y >= 0; --y) {  // bottom row first
    std::size_t start = out.size();
    for (int x = 0; x < w; ++x) {
      Rgb c = canvas.Get(x, y);
      out.push_back(ToByte(c.b));
      out.push_back(ToByte(c.g));
      out.push_back(ToByte(c.r));
      if (bits == 32) out.push_back(ToByte(canvas.Alpha(x, y)));
    }
    while (out.size() - start < row) out.push_back(0);
  }
  return out;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose runs first so the file is closed even after a short write, and a failed final flush
  // also returns false.
  return std::fclose(f) == 0 && ok;
}

// Writes 16-bit PCM; with several channels the samples must already be interleaved.
std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int rate, int channels) {
  const std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + data);
  for (char ch : std::string("RIFF")) out.push_back(static_cast<std::uint8_t>(ch));
  // The RIFF size leaves out its own first 8 bytes, hence 36 rather than 44.
  PutLe(out, 36 + data, 4);
  for (char ch : std::string("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(ch));
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, channels, 2);
  PutLe(out, rate, 4);
  PutLe(out, rate * channels * 2, 4);
  PutLe(out, channels * 2, 2);
  PutLe(out, 16, 2);
  for (char ch : std::string("data")) out.push_back(static_cast<std::uint8_t>(ch));
  PutLe(out, data, 4);
  for (float s : samples) {
    // Scaling by 32767 keeps both signs in range: -1 becomes -32767, stored as bytes 0x01, 0x80.
    long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    PutLe(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xFFFF, 2);
  }
  return out;
}

}  // namespace art
