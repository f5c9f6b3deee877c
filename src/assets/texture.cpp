// LoadMipmappedTexture, LoadTexture and the power-of-two fitting behind LoadTexture.
#include "assets/texture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

#include "assets/bmp_reader.h"

namespace {

constexpr int kLoadTextureCap = 512;

// GLU's scaler reads past the last row of some sizes (a 4 x 6 picture, found by fuzzing): it
// crashed where a buffer ended at the edge of mapped memory. Every buffer it reads ends in this
// many zeroed rows that it may read and the picture never uses.
constexpr std::size_t kScalerSlackRows = 2;

// The smallest power of two not below min(side, cap), and at least 2. Integer arithmetic
// keeps exact powers of two mapping to themselves.
bool IsPowerOfTwo(int side) { return side > 0 && (side & (side - 1)) == 0; }

int PowerOfTwoSide(int side, int cap) {
  int m = std::min(side, cap);
  int p = 2;
  while (p < m) p *= 2;
  return p;
}

// The internal format for 3 or 4 components, named with its size: the same eight bits a channel.
// Given just a component count, Mesa keeps a 24-bit picture in 24-bit texels, which its software
// rasteriser samples far more slowly than 32-bit ones (a fish's fragments cost about a quarter
// more); a sized format gets the 32-bit texels, and every sample comes out the same.
GLint SizedFormat(int components) { return components == 4 ? GL_RGBA8 : GL_RGB8; }

// Uploads a parsed picture into the bound texture, sides capped at `cap`.
void UploadBmpImage(const BmpImage& image, int cap) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  TexImage t;
  if (FitToPowerOfTwo(image, t, cap) == 1) {
    glTexImage2D(GL_TEXTURE_2D, 0, SizedFormat(t.nComponents), t.nWidth, t.nHeight, 0, t.nFormat,
                 GL_UNSIGNED_BYTE, t.pData.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, SizedFormat(t.nComponents), image.pInfo->biWidth,
                 image.pInfo->biHeight, 0, t.nFormat, GL_UNSIGNED_BYTE, image.pBits);
  }
}

}  // namespace

void LoadMipmappedTexture(const std::string& path, unsigned int& texture) {
  const std::vector<std::uint8_t> file = ReadWholeFile(path);
  LoadMipmappedTextureFromMemory(file.data(), file.size(), texture);
}

void LoadMipmappedTextureFromMemory(const std::uint8_t* data, std::size_t size,
                                    unsigned int& texture) {
  UploadMipmapChain(BuildMipmapChain(data, size), texture);
}

MipmapChain BuildMipmapChain(const std::uint8_t* data, std::size_t size) {
  MipmapChain chain;
  BmpInfoHeader header;
  chain.rgba = RgbToRgba(ParseBmpRgb(data, size, header));
  if (chain.rgba.empty()) return chain;
  chain.width = header.biWidth;
  chain.height = header.biHeight;
  chain.rgba.resize(chain.rgba.size() + kScalerSlackRows * 4 * header.biWidth, 0);
  if (!IsPowerOfTwo(chain.width) || !IsPowerOfTwo(chain.height)) return chain;
  // GLU's own box filter for unsigned bytes, level by level: each texel the rounded mean of
  // the four below it, and once a side is 1, the truncated mean of the two.
  const std::uint8_t* from = chain.rgba.data();
  for (int w = chain.width, h = chain.height; w > 1 || h > 1;) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    std::vector<std::uint8_t> level(static_cast<std::size_t>(nw) * nh * 4);
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::uint8_t* to = level.data();
    for (int y = 0; y < nh; ++y) {
      for (int x = 0; x < nw; ++x) {
        for (int k = 0; k < 4; ++k) {
          if (w > 1 && h > 1) {
            const std::uint8_t* t = from + 2 * y * row + 8 * x + k;
            *to++ = static_cast<std::uint8_t>((t[0] + t[4] + t[row] + t[row + 4] + 2) / 4);
          } else if (h == 1) {
            const std::uint8_t* t = from + 8 * x + k;
            *to++ = static_cast<std::uint8_t>((t[0] + t[4]) / 2);
          } else {
            const std::uint8_t* t = from + 2 * y * row + k;
            *to++ = static_cast<std::uint8_t>((t[0] + t[row]) / 2);
          }
        }
      }
    }
    chain.smaller.push_back(std::move(level));
    from = chain.smaller.back().data();
    w = nw;
    h = nh;
  }
  return chain;
}

void UploadMipmapChain(const MipmapChain& chain, unsigned int& texture) {
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  GLint max = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
  if (!chain.rgba.empty() && !chain.smaller.empty() && chain.width <= max && chain.height <= max) {
    // The levels gluBuild2DMipmaps would make of this picture, as it uploads them.
    glTexImage2D(GL_TEXTURE_2D, 0, 4, chain.width, chain.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 chain.rgba.data());
    int w = chain.width, h = chain.height;
    for (std::size_t i = 0; i < chain.smaller.size(); ++i) {
      w = std::max(1, w / 2);
      h = std::max(1, h / 2);
      glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), 4, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   chain.smaller[i].data());
    }
  } else if (!chain.rgba.empty()) {
    gluBuild2DMipmaps(GL_TEXTURE_2D, 4, chain.width, chain.height, GL_RGBA, GL_UNSIGNED_BYTE,
                      chain.rgba.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // The minifying filter is set twice, and the second one is in force. The first is the plain
  // linear pair that every texture here starts from; the backdrop then minifies through its
  // mipmaps, because on a screen narrower than its 1024 pixels (and in a small preview) the
  // sheet shows it smaller than it is, and a plain linear filter would let it shimmer. The
  // first setting changes nothing that can be seen; it stays so that the parameters are set in
  // the order they always have been.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
}

void LoadTexture(const std::string& path, unsigned int& texture) {
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  UploadBmpTexture(path);
}

void LoadTextureFromMemory(const std::uint8_t* data, std::size_t size, unsigned int& texture) {
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  BmpImage image;
  if (ParseBmpFile(data, size, image)) UploadBmpImage(image, TextureSizeCap());
}

int TextureSizeCap() {
  GLint max = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
  return max > 0 ? std::min(static_cast<int>(max), kLoadTextureCap) : kLoadTextureCap;
}

void UploadBmpTexture(const std::string& path) { UploadBmpTexture(path, TextureSizeCap()); }

void UploadBmpTexture(const std::string& path, int cap) {
  BmpImage image;
  if (ReadBmpFile(path, image)) UploadBmpImage(image, cap);
  // otherwise the texture name stays without an image
}

int FitToPowerOfTwo(const BmpImage& image, TexImage& t) {
  return FitToPowerOfTwo(image, t, TextureSizeCap());
}

int FitToPowerOfTwo(const BmpImage& image, TexImage& t, int cap) {
  const int w = image.pInfo->biWidth, h = image.pInfo->biHeight;
  const int bits = image.pInfo->biBitCount;
  const int tw = PowerOfTwoSide(w, cap), th = PowerOfTwoSide(h, cap);
  if (tw == w && th == h && (bits == 24 || bits == 32)) {
    t.nFormat = bits == 32 ? GL_BGRA : GL_BGR;
    t.nComponents = bits == 32 ? 4 : 3;
    return 0;
  }
  const std::uint8_t* source = image.pBits;
  std::vector<std::uint8_t> expanded;
  if (bits == 8) {
    // Palette indices become blue, green, red; an index past the palette becomes black.
    const std::size_t srcRow = BmpRowBytes(8, w), dstRow = BmpRowBytes(24, w);
    expanded.assign(dstRow * (static_cast<std::size_t>(h) + kScalerSlackRows), 0);
    for (int y = 0; y < h; ++y) {
      const std::uint8_t* src = image.pBits + static_cast<std::size_t>(y) * srcRow;
      std::uint8_t* dst = &expanded[static_cast<std::size_t>(y) * dstRow];
      for (int x = 0; x < w; ++x) {
        if (src[x] >= image.nPaletteEntries) continue;
        const std::uint8_t* entry = image.pPalette + 4 * src[x];
        std::copy(entry, entry + 3, dst + 3 * x);
      }
    }
    source = expanded.data();
  } else {
    const std::size_t row = BmpRowBytes(bits, w);
    expanded.assign(row * (static_cast<std::size_t>(h) + kScalerSlackRows), 0);
    std::copy(image.pBits, image.pBits + row * static_cast<std::size_t>(h), expanded.begin());
    source = expanded.data();
  }
  t.nComponents = bits == 32 ? 4 : 3;
  t.nFormat = bits == 32 ? GL_BGRA : GL_BGR;
  t.nWidth = tw;
  t.nHeight = th;
  t.pData.assign(BmpRowBytes(8 * t.nComponents, tw) * static_cast<std::size_t>(th), 0);
  // GL_RGB only tells the scaler that a pixel has three bytes; their order passes through.
  gluScaleImage(bits == 32 ? GL_BGRA : GL_RGB, w, h, GL_UNSIGNED_BYTE, source, tw, th,
                GL_UNSIGNED_BYTE, t.pData.data());
  return 1;
}
