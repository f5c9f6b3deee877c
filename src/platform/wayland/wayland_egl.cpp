// EGL on the Wayland platform: one display for the connection, one context for all surfaces.
#include "platform/wayland/wayland_egl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <wayland-egl.h>

#include <cstdio>
#include <cstring>

#include "platform/os/log.h"

namespace plat {

namespace {

// Whether the space-separated list names `name` exactly.
bool Listed(const char* list, const char* name) {
  if (!list) return false;
  const std::size_t length = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
    const bool starts = p == list || p[-1] == ' ';
    const bool ends = p[length] == ' ' || p[length] == '\0';
    if (starts && ends) return true;
  }
  return false;
}

std::string EglError(const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
  return std::string(what) + " failed (EGL error " + code + ")";
}

}  // namespace

WaylandEgl::~WaylandEgl() { Destroy(); }

void WaylandEgl::Destroy() {
  if (!display_) return;
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_) eglDestroyContext(display_, context_);
  eglTerminate(display_);
  display_ = config_ = context_ = swapWithDamage_ = nullptr;
  hasAge_ = surfaceless_ = false;
}

bool WaylandEgl::Create(wl_display* display, std::string* error) {
  const auto platformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  display_ = platformDisplay ? platformDisplay(EGL_PLATFORM_WAYLAND_KHR, display, nullptr)
                             : eglGetDisplay(reinterpret_cast<EGLNativeDisplayType>(display));
  EGLint major = 0, minor = 0;
  if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, &major, &minor)) {
    display_ = nullptr;
    *error = EglError("eglInitialize on the Wayland display");
    return false;
  }
  if (!eglBindAPI(EGL_OPENGL_API)) {
    *error = EglError("eglBindAPI(EGL_OPENGL_API)");
    return false;
  }
  // Opaque surfaces: a configuration without alpha first, so that the compositor need not
  // blend what lies under them.
  for (const EGLint alpha : {0, 8}) {
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 EGL_WINDOW_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 alpha,
                                 EGL_DEPTH_SIZE,
                                 24,
                                 EGL_NONE};
    EGLint count = 0;
    EGLConfig configs[64];
    if (!eglChooseConfig(display_, attributes, configs, 64, &count)) continue;
    // eglChooseConfig treats the alpha size as a least: take one with exactly what was asked.
    for (EGLint i = 0; i < count && !config_; ++i) {
      EGLint size = -1;
      eglGetConfigAttrib(display_, configs[i], EGL_ALPHA_SIZE, &size);
      if (size == alpha) config_ = configs[i];
    }
    if (config_) break;
  }
  if (!config_) {
    *error = EglError("eglChooseConfig for an RGB window with a depth buffer");
    return false;
  }
  // No version or profile asked: a compatibility context, which keeps GL 1.x.
  context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, nullptr);
  if (context_ == EGL_NO_CONTEXT) {
    context_ = nullptr;
    *error = EglError("eglCreateContext");
    return false;
  }
  const char* extensions = eglQueryString(display_, EGL_EXTENSIONS);
  hasAge_ = Listed(extensions, "EGL_EXT_buffer_age");
  surfaceless_ = Listed(extensions, "EGL_KHR_surfaceless_context");
  if (Listed(extensions, "EGL_KHR_swap_buffers_with_damage")) {
    swapWithDamage_ = reinterpret_cast<void*>(eglGetProcAddress("eglSwapBuffersWithDamageKHR"));
  } else if (Listed(extensions, "EGL_EXT_swap_buffers_with_damage")) {
    swapWithDamage_ = reinterpret_cast<void*>(eglGetProcAddress("eglSwapBuffersWithDamageEXT"));
  }
  return true;
}

void* WaylandEgl::CreateSurface(wl_egl_window* window) {
  EGLSurface surface = eglCreateWindowSurface(
      display_, config_, reinterpret_cast<EGLNativeWindowType>(window), nullptr);
  if (surface == EGL_NO_SURFACE) {
    Log("%s", EglError("eglCreateWindowSurface").c_str());
    return nullptr;
  }
  // The swap interval belongs to the surface current when it is set. At 1, Mesa waits in
  // eglSwapBuffers for a frame callback of its own, which a hidden surface never gets: one
  // thread serving several outputs would stop there.
  if (eglMakeCurrent(display_, surface, surface, context_)) eglSwapInterval(display_, 0);
  return surface;
}

void WaylandEgl::DestroySurface(void* surface) {
  if (!surface) return;
  if (eglGetCurrentSurface(EGL_DRAW) == surface)
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroySurface(display_, surface);
}

bool WaylandEgl::MakeCurrent(void* surface) {
  return eglMakeCurrent(display_, surface, surface, context_) == EGL_TRUE;
}

bool WaylandEgl::Swap(void* surface) { return eglSwapBuffers(display_, surface) == EGL_TRUE; }

bool WaylandEgl::MakeCurrentWithoutSurface() {
  return surfaceless_ &&
         eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

int WaylandEgl::BufferAge(void* surface) {
  EGLint age = 0;
  if (!hasAge_ || !eglQuerySurface(display_, surface, EGL_BUFFER_AGE_EXT, &age)) return 0;
  return age;
}

bool WaylandEgl::SwapWithDamage(void* surface, const std::vector<WaylandRect>& rects) {
  if (!swapWithDamage_ || rects.empty()) return Swap(surface);
  // Both extensions take x, y, width, height from the bottom left, as the rectangles are.
  std::vector<EGLint> flat;
  flat.reserve(rects.size() * 4);
  for (const WaylandRect& r : rects) flat.insert(flat.end(), {r.x, r.y, r.width, r.height});
  const auto swap = reinterpret_cast<PFNEGLSWAPBUFFERSWITHDAMAGEKHRPROC>(swapWithDamage_);
  return swap(display_, surface, flat.data(), static_cast<EGLint>(rects.size())) == EGL_TRUE;
}

}  // namespace plat
