// Loading BMP pictures into OpenGL textures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct BmpImage;

// What LoadTexture hands to OpenGL when the picture had to be scaled or expanded.
struct TexImage {
  unsigned int nFormat = 0;  // GL_BGR or GL_BGRA
  int nComponents = 0;       // 3 or 4: the internal format GL_RGB8 or GL_RGBA8
  int nWidth = 0;
  int nHeight = 0;
  std::vector<std::uint8_t> pData;  // rows padded to 4 bytes
};

// Mipmapped RGBA texture in which pure black is transparent (the backdrop). A missing or
// damaged picture leaves the new texture without an image.
void LoadMipmappedTexture(const std::string& path, unsigned int& texture);
// Single-level texture scaled to power-of-two sides of at most 512 (fish, bubbles).
void LoadTexture(const std::string& path, unsigned int& texture);
// The same two loaders for the bytes of a BMP file held in memory: the same bytes give the
// same texture as the file would.
void LoadMipmappedTextureFromMemory(const std::uint8_t* data, std::size_t size,
                                    unsigned int& texture);
void LoadTextureFromMemory(const std::uint8_t* data, std::size_t size, unsigned int& texture);

// LoadMipmappedTextureFromMemory in two halves: the picture decoded and, where both its sides
// are powers of two, its smaller levels built as gluBuild2DMipmaps builds them, with no GL, so
// on any thread; then the upload, with the GL context current, of what gluBuild2DMipmaps would
// upload (another size goes through gluBuild2DMipmaps itself).
struct MipmapChain {
  int width = 0, height = 0;       // level 0's sides
  std::vector<std::uint8_t> rgba;  // level 0, empty for a missing or damaged picture
  std::vector<std::vector<std::uint8_t>> smaller;  // levels 1 to 1 x 1, when built
};
MipmapChain BuildMipmapChain(const std::uint8_t* data, std::size_t size);
void UploadMipmapChain(const MipmapChain& chain, unsigned int& texture);

// The side cap of LoadTexture: GL_MAX_TEXTURE_SIZE, lowered to 512.
int TextureSizeCap();
// Uploads the picture at `path` into the bound texture, sides capped at `cap`.
void UploadBmpTexture(const std::string& path);
void UploadBmpTexture(const std::string& path, int cap);
// Fills `t` for the upload: 1 when t.pData holds new pixels (scaled or expanded), 0 when
// the file's own pixels are to be used.
int FitToPowerOfTwo(const BmpImage& image, TexImage& t);
int FitToPowerOfTwo(const BmpImage& image, TexImage& t, int cap);
