// GlPresent over GLX (buffer age, sub-buffer copy) and EGL (buffer age, swap with damage), with
// the functions looked up through SDL in the library SDL loaded for its GL.
#include "platform/gl/gl_present.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>

namespace plat {
namespace {

constexpr int kGlxBackBufferAge = 0x20F4;  // GLX_BACK_BUFFER_AGE_EXT
constexpr int kEglBufferAge = 0x313D;      // EGL_BUFFER_AGE_EXT
constexpr int kEglExtensions = 0x3055;     // EGL_EXTENSIONS
constexpr int kEglDraw = 0x3059;           // EGL_DRAW

using GlxGetCurrentContext = void* (*)();
using GlxGetCurrentDisplay = void* (*)();
using GlxGetCurrentDrawable = unsigned long (*)();
using GlxQueryExtensionsString = const char* (*)(void*, int);
using GlxQueryDrawable = void (*)(void*, unsigned long, int, unsigned int*);
using GlxCopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);
using EglGetCurrentContext = void* (*)();
using EglGetCurrentDisplay = void* (*)();
using EglGetCurrentSurface = void* (*)(int);
using EglQueryString = const char* (*)(void*, int);
using EglQuerySurface = unsigned (*)(void*, void*, int, int*);
using EglSwapWithDamage = unsigned (*)(void*, void*, const int*, int);

template <typename F>
F Lookup(const char* name) {
  return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

// Whether the space-separated list holds `name` as a whole word.
bool HasExtension(const char* list, const char* name) {
  if (list == nullptr) return false;
  const std::size_t n = std::strlen(name);
  for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + 1, name)) {
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  }
  return false;
}

}  // namespace

void GlPresent::Attach() {
  *this = GlPresent{};
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_GL_GetCurrentContext()) return;

  // Which window-system library SDL took for its GL, as SDL 2 decides it: GLX under its X11
  // driver unless told to use EGL, EGL under every other. It must be known first: both GL
  // libraries hand out a stub for any name asked of them, so a lookup proves nothing.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool x11 = driver != nullptr && std::strcmp(driver, "x11") == 0;
  const bool egl = !x11 || SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE);
  const char* library = egl ? "libEGL.so.1" : "libGL.so.1";
  void* loaded = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
  if (!loaded) return;  // not the library SDL loaded: leave frames whole
  dlclose(loaded);

  if (egl) {
    const auto eglContext = Lookup<EglGetCurrentContext>("eglGetCurrentContext");
    if (!eglContext || !eglContext()) return;
    const auto eglDisplay = Lookup<EglGetCurrentDisplay>("eglGetCurrentDisplay");
    const auto eglSurface = Lookup<EglGetCurrentSurface>("eglGetCurrentSurface");
    const auto eglString = Lookup<EglQueryString>("eglQueryString");
    if (!eglDisplay || !eglSurface || !eglString) return;
    display_ = eglDisplay();
    surface_ = eglSurface(kEglDraw);
    if (!display_ || !surface_) return;
    backend_ = Backend::kEgl;
    const char* list = eglString(display_, kEglExtensions);
    if (HasExtension(list, "EGL_EXT_buffer_age")) {
      queryAge_ = reinterpret_cast<void*>(Lookup<EglQuerySurface>("eglQuerySurface"));
      hasAge_ = queryAge_ != nullptr;
    }
    if (HasExtension(list, "EGL_KHR_swap_buffers_with_damage")) {
      showParts_ =
          reinterpret_cast<void*>(Lookup<EglSwapWithDamage>("eglSwapBuffersWithDamageKHR"));
    } else if (HasExtension(list, "EGL_EXT_swap_buffers_with_damage")) {
      showParts_ =
          reinterpret_cast<void*>(Lookup<EglSwapWithDamage>("eglSwapBuffersWithDamageEXT"));
    }
    return;
  }

  const auto glxContext = Lookup<GlxGetCurrentContext>("glXGetCurrentContext");
  if (x11 && glxContext && glxContext()) {
    const auto glxDisplay = Lookup<GlxGetCurrentDisplay>("glXGetCurrentDisplay");
    const auto glxDrawable = Lookup<GlxGetCurrentDrawable>("glXGetCurrentDrawable");
    const auto glxExtensions = Lookup<GlxQueryExtensionsString>("glXQueryExtensionsString");
    if (!glxDisplay || !glxDrawable || !glxExtensions) return;
    backend_ = Backend::kGlx;
    display_ = glxDisplay();
    drawable_ = glxDrawable();
    if (!display_ || !drawable_) {
      backend_ = Backend::kNone;
      return;
    }
    const char* list = glxExtensions(display_, DefaultScreen(static_cast<Display*>(display_)));
    if (HasExtension(list, "GLX_EXT_buffer_age")) {
      queryAge_ = reinterpret_cast<void*>(Lookup<GlxQueryDrawable>("glXQueryDrawable"));
      hasAge_ = queryAge_ != nullptr;
    }
    if (HasExtension(list, "GLX_MESA_copy_sub_buffer"))
      showParts_ = reinterpret_cast<void*>(Lookup<GlxCopySubBuffer>("glXCopySubBufferMESA"));
  }
}

void GlPresent::DrawableSize(int& width, int& height) const {
  width = height = 0;
  if (ownerSize_[0] > 0 && ownerSize_[1] > 0) {
    width = ownerSize_[0];
    height = ownerSize_[1];
    return;
  }
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (window) SDL_GL_GetDrawableSize(window, &width, &height);
}

int GlPresent::BackBufferAge() {
  int width, height;
  DrawableSize(width, height);
  if (width != shownSize_[0] || height != shownSize_[1]) return 0;
  if (resizedBySwap_) {
    resizedBySwap_ = false;
    return 0;
  }
  // A copy leaves the back buffer as it was drawn.
  if (copying_) return 1;
  int age = 0;
  if (hasAge_ && backend_ == Backend::kGlx) {
    unsigned int value = 0;
    reinterpret_cast<GlxQueryDrawable>(queryAge_)(display_, drawable_, kGlxBackBufferAge, &value);
    age = static_cast<int>(value);
  } else if (hasAge_ && backend_ == Backend::kEgl) {
    int value = 0;
    if (reinterpret_cast<EglQuerySurface>(queryAge_)(display_, surface_, kEglBufferAge, &value))
      age = value;
  }
  if (age > 0) ageWorks_ = true;
  // Without an age from the driver (Mesa's software path under X has none for the window, and
  // answers 0 where it offers the extension), frames are copied to the window from then on.
  if (age <= 0 && !ageWorks_ && swaps_ >= 1 && backend_ == Backend::kGlx && showParts_)
    copying_ = true;
  return age > 0 ? age : 0;
}

void GlPresent::Swap() {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (window) SDL_GL_SwapWindow(window);
  ++swaps_;
}

void GlPresent::ShowAll() {
  int width, height;
  DrawableSize(width, height);
  const bool resized = width != shownSize_[0] || height != shownSize_[1];
  shownSize_[0] = width;
  shownSize_[1] = height;
  // Mesa's software path takes a window's new size into its back buffer only at a swap: until
  // then a copy of the new size reads past the old buffer, an X error. A swap is always safe.
  if (copying_ && !resized) {
    reinterpret_cast<GlxCopySubBuffer>(showParts_)(display_, drawable_, 0, 0, width, height);
    return;
  }
  Swap();
  // The buffer the next frame draws into has the new size and none of this frame's pixels.
  if (copying_) resizedBySwap_ = true;
}

void GlPresent::ShowParts(const Box* boxes, int count) {
  int width, height;
  DrawableSize(width, height);
  if (width != shownSize_[0] || height != shownSize_[1] || count <= 0 || !showParts_) {
    ShowAll();
    return;
  }
  if (copying_) {
    // Cut to the drawable: a box beyond it would be an X error, not a smaller copy.
    const auto copy = reinterpret_cast<GlxCopySubBuffer>(showParts_);
    for (int i = 0; i < count; ++i) {
      const int x0 = std::max(0, boxes[i].x), y0 = std::max(0, boxes[i].y);
      const int x1 = std::min(width, boxes[i].x + boxes[i].width);
      const int y1 = std::min(height, boxes[i].y + boxes[i].height);
      if (x1 > x0 && y1 > y0) copy(display_, drawable_, x0, y0, x1 - x0, y1 - y0);
    }
    return;
  }
  if (backend_ == Backend::kEgl) {
    // EGL takes the rectangles as x, y, width, height from the bottom left, as Box holds them.
    static_assert(sizeof(Box) == 4 * sizeof(int), "Box is four ints");
    reinterpret_cast<EglSwapWithDamage>(showParts_)(display_, surface_,
                                                    reinterpret_cast<const int*>(boxes), count);
    ++swaps_;
    return;
  }
  Swap();  // GLX with a working age copies nothing by hand: the swap is the driver's own
}

const char* GlPresent::Method() const {
  if (copying_) return "copy";
  if (backend_ == Backend::kEgl && showParts_) return "swap-with-damage";
  if (backend_ != Backend::kNone) return "swap";
  return "none";
}

}  // namespace plat
