// FfmpegLibrary::Load: dlopen of the four FFmpeg libraries by soname and lookup of the
// decoder's functions in them.
#include "platform/audio/ffmpeg_library.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace plat {
namespace {

// The sonames follow the headers' major versions: a library of another major version has
// another ABI, so it must not be picked up in their place.
const char* const kSonames[] = {
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
};
constexpr int kLibraries = sizeof kSonames / sizeof kSonames[0];

FfmpegLibrary g_library;
std::atomic<const FfmpegLibrary*> g_loaded{nullptr};
std::string g_error;

// Points `function` at `name` in the first library that has it; false (saying so in g_error)
// when none does.
template <typename Function>
bool Resolve(void* const (&handles)[kLibraries], const char* name, Function& function) {
  for (void* handle : handles) {
    if (void* symbol = dlsym(handle, name)) {
      function = reinterpret_cast<Function>(symbol);
      return true;
    }
  }
  g_error = std::string("FFmpeg cannot be loaded: no ") + name + " in it";
  return false;
}

// Fills g_library, or leaves g_error saying why not. The handles are never closed.
void LoadOnce() {
  void* handles[kLibraries] = {};
  for (int i = 0; i < kLibraries; ++i) {
    // Local scope: FFmpeg's own dependencies stay out of the symbol lookups of the rest of
    // the process.
    handles[i] = dlopen(kSonames[i], RTLD_NOW | RTLD_LOCAL);
    if (!handles[i]) {
      const char* reason = dlerror();
      g_error = std::string("FFmpeg cannot be loaded: ") + (reason ? reason : kSonames[i]);
      return;
    }
  }
  FfmpegLibrary library;
  bool complete = true;
#define QF_FFMPEG_LOOKUP(name) complete = Resolve(handles, #name, library.name) && complete
  QF_FFMPEG_FUNCTIONS(QF_FFMPEG_LOOKUP)
#undef QF_FFMPEG_LOOKUP
  if (!complete) return;
  g_library = library;
  g_loaded.store(&g_library, std::memory_order_release);
}

}  // namespace

const FfmpegLibrary* FfmpegLibrary::Load() {
  static std::once_flag once;
  std::call_once(once, LoadOnce);
  return Loaded();
}

const FfmpegLibrary* FfmpegLibrary::Loaded() { return g_loaded.load(std::memory_order_acquire); }

const std::string& FfmpegLibrary::LoadError() { return g_error; }

}  // namespace plat
