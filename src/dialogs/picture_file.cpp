// DecodePictureFile over our own build of stb_image, and the texture made by SOIL. The
// decoder is compiled in here, static, so that SOIL's older built-in copy of the same
// functions can never stand in for it (its decoders crash on damaged files).
#include "dialogs/picture_file.h"

#include <GL/gl.h>
#include <SOIL/SOIL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_MAX_DIMENSIONS kMaxPictureSide
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

void DecodedPicture::Free::operator()(unsigned char* pixels) const { stbi_image_free(pixels); }

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

bool WithinBounds(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         static_cast<long long>(width) * height <= kMaxPicturePixels;
}

}  // namespace

bool DecodePictureFile(const std::string& path, DecodedPicture& out) {
  out = DecodedPicture();
  if (path.empty()) return false;
  // O_NONBLOCK: a FIFO in the list must not hang the start; only regular files are read.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  std::unique_ptr<std::FILE, FileCloser> file(fdopen(fd, "rb"));
  if (!file) {
    close(fd);
    return false;
  }
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_file(file.get(), &width, &height, &channels)) return false;
  if (!WithinBounds(width, height)) return false;
  int w = 0, h = 0, c = 0;
  unsigned char* pixels = stbi_load_from_file(file.get(), &w, &h, &c, 0);
  if (!pixels) return false;
  out.pixels.reset(pixels);
  // The header read first promised this size; a decoder that disagrees is not trusted.
  if (w != width || h != height || c < 1 || c > 4) {
    out = DecodedPicture();
    return false;
  }
  out.width = w;
  out.height = h;
  out.channels = c;
  return true;
}

unsigned int CreatePictureTexture(const DecodedPicture& picture, unsigned int flags) {
  if (!picture.pixels) return 0;
  // SOIL reads the extension string first; without a current context there is none.
  if (!glGetString(GL_EXTENSIONS)) return 0;
  return SOIL_create_OGL_texture(picture.pixels.get(), picture.width, picture.height,
                                 picture.channels, SOIL_CREATE_NEW_ID, flags);
}
