// plat::WaylandEgl: the one EGL display and the one desktop-GL context that draw every surface of
// a Wayland connection, and the EGL window surfaces made for them.
#pragma once
#include <string>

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

 private:
  void* display_ = nullptr;  // EGLDisplay
  void* config_ = nullptr;   // EGLConfig
  void* context_ = nullptr;  // EGLContext
};

}  // namespace plat
