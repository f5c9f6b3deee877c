// plat::WaylandEgl: the one EGL display and the one desktop-GL context that draw every surface of
// a Wayland connection, and the EGL window surfaces made for them.
#pragma once
#include <string>
#include <vector>

#include "platform/wayland/wayland_host_client.h"

struct wl_display;
struct wl_surface;
struct wl_egl_window;

namespace plat {

class WaylandEgl {
 public:
  WaylandEgl() = default;
  ~WaylandEgl();
  WaylandEgl(const WaylandEgl&) = delete;
  WaylandEgl& operator=(const WaylandEgl&) = delete;

  // The display of the connection and a context of the OpenGL API (not GLES) that keeps the
  // fixed-function pipeline, with a depth buffer and no alpha.
  bool Create(wl_display* display, std::string* error);
  // Before the Wayland display is disconnected, which EGL still uses until then.
  void Destroy();

  // An EGL window surface on the wl_egl_window; it swaps at once (the host
  // paces frames by the compositor's callbacks, so a swap must never wait for one of its own).
  // nullptr on failure.
  void* CreateSurface(wl_egl_window* window);
  void DestroySurface(void* surface);
  bool MakeCurrent(void* surface);
  bool Swap(void* surface);

  // Whether a window surface tells how old its back buffer is (EGL_EXT_buffer_age) and can
  // show only what changed (swap with damage, KHR or EXT): then frames in parts are drawn
  // straight into the window's buffers.
  bool offersDamage() const { return hasAge_ && swapWithDamage_; }
  // Whether the context can be current with no surface (EGL_KHR_surfaceless_context), drawing
  // into framebuffers of its own.
  bool offersSurfaceless() const { return surfaceless_; }
  bool MakeCurrentWithoutSurface();
  // The age of the surface's back buffer (0: unknown), where offersDamage.
  int BufferAge(void* surface);
  // Swaps, showing only `rects` as changed where offersDamage.
  bool SwapWithDamage(void* surface, const std::vector<WaylandRect>& rects);

 private:
  void* display_ = nullptr;  // EGLDisplay
  void* config_ = nullptr;   // EGLConfig
  void* context_ = nullptr;  // EGLContext
  bool hasAge_ = false;
  bool surfaceless_ = false;
  void* swapWithDamage_ = nullptr;  // eglSwapBuffersWithDamageKHR or ...EXT
};

}  // namespace plat
