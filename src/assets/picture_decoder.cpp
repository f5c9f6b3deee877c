// DecodePictureFile over our own build of stb_image, run in a child process. The decoder is
// compiled in here, static, so that SOIL's older built-in copy of the same functions can
// never stand in for it.
#include "assets/picture_decoder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/os/child_process.h"
#include "platform/os/fd.h"
#include "platform/os/fd_io.h"
#include "platform/os/regular_file.h"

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

// The parent's copy of the pixels is taken with malloc, like the decoder's own.
void DecodedPicture::Free::operator()(unsigned char* pixels) const { std::free(pixels); }

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

bool WithinBounds(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         static_cast<long long>(width) * height <= kMaxPicturePixels;
}

// The longest a picture may take to decode; a 32-megapixel photograph needs about a second.
constexpr int kDecodeTimeoutMs = 20000;

// What the child sends ahead of the pixels.
struct PictureHeader {
  std::int32_t ok, width, height, channels;
};

std::size_t PixelBytes(int width, int height, int channels) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
         static_cast<std::size_t>(channels);
}

// The decode itself, in whatever process calls it.
bool DecodeHere(const std::string& path, DecodedPicture& out) {
  // A FIFO in the list must not hang the start; only regular files are read.
  plat::Fd fd = plat::OpenRegularFile(path);
  if (!fd.Valid()) return false;
  std::unique_ptr<std::FILE, FileCloser> file(fdopen(fd.Get(), "rb"));
  if (!file) return false;
  fd.Release();  // the stream closes it now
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

// The child's whole work: decode, then send the result.
int DecodeInChild(int output, void* context) {
  const std::string& path = *static_cast<const std::string*>(context);
  DecodedPicture picture;
  PictureHeader header = {0, 0, 0, 0};
  if (DecodeHere(path, picture)) header = {1, picture.width, picture.height, picture.channels};
  bool sent = plat::WriteAll(output, &header, sizeof header);
  if (sent && header.ok) {
    sent = plat::WriteAll(output, picture.pixels.get(),
                          PixelBytes(picture.width, picture.height, picture.channels));
  }
  return sent ? 0 : 1;
}

}  // namespace

bool DecodePictureFileInProcess(const std::string& path, DecodedPicture& out) {
  out = DecodedPicture();
  return DecodeHere(path, out);
}

bool DecodePictureFile(const std::string& path, DecodedPicture& out, PictureDecodeEnd* end) {
  out = DecodedPicture();
  if (end) *end = PictureDecodeEnd::kRefused;
  if (path.empty()) return false;
  // The decoder has faults of its own on damaged files (an out-of-range Huffman code in a
  // progressive JPEG reads far outside its tables, for one). It runs in a child process, so
  // that whatever a picture does to it (a crash, an endless loop) costs only that picture.
  plat::ChildProcess child;
  // The child only reads the path.
  if (!child.Start(&DecodeInChild, const_cast<std::string*>(&path), kDecodeTimeoutMs)) return false;
  PictureHeader header = {0, 0, 0, 0};
  const bool answered = child.ReadOutput(&header, sizeof header);
  bool ok = answered && header.ok == 1 && WithinBounds(header.width, header.height) &&
            header.channels >= 1 && header.channels <= 4;
  if (ok) {
    const std::size_t bytes = PixelBytes(header.width, header.height, header.channels);
    out.pixels.reset(static_cast<unsigned char*>(std::malloc(bytes)));
    ok = out.pixels && child.ReadOutput(out.pixels.get(), bytes);
  }
  // A child that said "refused" ends on its own; killing it would pass for a fault.
  if (!ok && !(answered && header.ok == 0)) child.Kill();
  const plat::ChildEnd childEnd = child.Wait();
  const bool exited = childEnd.kind == plat::ChildEnd::kExited && childEnd.value == 0;
  if (end && !exited) *end = PictureDecodeEnd::kDecoderFault;
  ok = ok && exited;
  if (!ok) {
    out = DecodedPicture();
    return false;
  }
  out.width = header.width;
  out.height = header.height;
  out.channels = header.channels;
  if (end) *end = PictureDecodeEnd::kDecoded;
  return true;
}
