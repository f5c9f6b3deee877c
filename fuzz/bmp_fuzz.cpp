// Fuzzes the BMP readers and both texture loaders with arbitrary file contents, on an
// offscreen GL context so the uploads, scaling and mipmapping run for real.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/bmp_reader.h"
#include "assets/texture.h"
#include "gl_scratch.h"

// Mesa keeps a few allocations of its own for the life of the process; they are not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libOSMesa\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static GlScratch context("bmp-fuzz");
  std::FILE* f = std::fopen(context.path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  BmpInfoHeader header;
  std::vector<std::uint8_t> rgb = ReadBmpRgb(context.path, header);
  if (!rgb.empty() && rgb.size() != static_cast<std::size_t>(header.biWidth) * header.biHeight * 3)
    std::abort();
  std::vector<std::uint8_t> rgba = ReadBmpRgba(context.path, header);
  BmpImage image;
  ReadBmpFile(context.path, image);

  unsigned int textures[2] = {0, 0};
  LoadTexture(context.path, textures[0]);
  LoadMipmappedTexture(context.path, textures[1]);
  glDeleteTextures(2, textures);
  return 0;
}
