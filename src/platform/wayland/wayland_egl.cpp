// EGL on the Wayland platform: one display for the connection, one context for all surfaces.
#include "platform/wayland/wayland_egl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <wayland-egl.h>

#include <cstdio>

#include "platform/os/log.h"

namespace plat {

namespace {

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
  display_ = config_ = context_ = nullptr;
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

}  // namespace plat
