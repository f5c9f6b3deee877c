// plat::WaylandEglWindow: a surface's frames drawn into an EGL window surface and swapped, with
// only their damage shown where EGL tells the buffer's age and swaps with damage.
#pragma once
#include <memory>

#include "platform/wayland/wayland_drawable.h"

struct wl_surface;
struct wl_egl_window;

namespace plat {

class WaylandEgl;

class WaylandEglWindow : public WaylandDrawable {
 public:
  // nullptr when EGL cannot make the window surface (said in the log).
  static std::unique_ptr<WaylandEglWindow> Create(WaylandEgl& egl, wl_surface* surface, int width,
                                                  int height);
  ~WaylandEglWindow() override;
  WaylandEglWindow(const WaylandEglWindow&) = delete;
  WaylandEglWindow& operator=(const WaylandEglWindow&) = delete;

  bool Resize(int width, int height) override;
  bool MakeCurrent() override;
  int BufferAge() override;
  bool Show(const std::vector<WaylandRect>& drawn) override;

 private:
  explicit WaylandEglWindow(WaylandEgl& egl) : egl_(egl) {}

  WaylandEgl& egl_;
  wl_egl_window* window_ = nullptr;
  void* surface_ = nullptr;  // EGLSurface
};

}  // namespace plat
