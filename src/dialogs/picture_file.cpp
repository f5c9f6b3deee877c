// DecodePictureFile over our own build of stb_image, run in a child process, and the
// texture made by SOIL. The decoder is compiled in here, static, so that SOIL's older
// built-in copy of the same functions can never stand in for it.
#include "dialogs/picture_file.h"

#include <GL/gl.h>
#include <SOIL/SOIL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/fd.h"
#include "platform/fd_io.h"
#include "platform/monotonic_clock.h"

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

// Set by the sanitizers when they are built in: what runs when one of them stops the
// process.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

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
  // O_NONBLOCK: a FIFO in the list must not hang the start; only regular files are read.
  plat::Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.Valid()) return false;
  struct stat st;
  if (fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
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

// The child's whole life: decode, send the result, end without running any of the
// parent's exit work.
[[noreturn]] void DecodeInChild(const std::string& path, int fd) {
  // A fault of the decoder ends the child and nothing else: no crash handler of the
  // parent's (a sanitizer's, a fuzzer's) may act for it.
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);
  for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) signal(sig, SIG_DFL);
  DecodedPicture picture;
  PictureHeader header = {0, 0, 0, 0};
  if (DecodeHere(path, picture)) header = {1, picture.width, picture.height, picture.channels};
  bool sent = plat::WriteAll(fd, &header, sizeof header);
  if (sent && header.ok) {
    sent = plat::WriteAll(fd, picture.pixels.get(),
                          PixelBytes(picture.width, picture.height, picture.channels));
  }
  _exit(sent ? 0 : 1);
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
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    DecodeInChild(path, fds[1]);
  }
  close(fds[1]);
  const std::int64_t deadline = plat::MonotonicMs() + kDecodeTimeoutMs;
  PictureHeader header = {0, 0, 0, 0};
  bool ok = plat::ReadExactly(fds[0], &header, sizeof header, deadline) && header.ok == 1 &&
            WithinBounds(header.width, header.height) && header.channels >= 1 &&
            header.channels <= 4;
  if (ok) {
    const std::size_t bytes = PixelBytes(header.width, header.height, header.channels);
    out.pixels.reset(static_cast<unsigned char*>(std::malloc(bytes)));
    ok = out.pixels && plat::ReadExactly(fds[0], out.pixels.get(), bytes, deadline);
  }
  close(fds[0]);
  if (!ok) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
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

unsigned int CreatePictureTexture(const DecodedPicture& picture, unsigned int flags) {
  if (!picture.pixels) return 0;
  // SOIL reads the extension string first; without a current context there is none.
  if (!glGetString(GL_EXTENSIONS)) return 0;
  return SOIL_create_OGL_texture(picture.pixels.get(), picture.width, picture.height,
                                 picture.channels, SOIL_CREATE_NEW_ID, flags);
}
