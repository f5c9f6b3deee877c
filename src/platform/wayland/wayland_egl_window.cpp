// WaylandEglWindow over wayland-egl and the host's WaylandEgl.
#include "platform/wayland/wayland_egl_window.h"

#include <wayland-egl.h>

#include "platform/wayland/wayland_egl.h"

namespace plat {

// Pairs a wl_egl_window with the EGL surface made on it and passes drawing and swapping on to the
// shared WaylandEgl, held by reference, so that must outlive it. If either half cannot be made,
// Create returns nullptr and the destructor frees what was made.
std::unique_ptr<WaylandEglWindow> WaylandEglWindow::Create(WaylandEgl& egl, wl_surface* surface,
                                                           int width, int height) {
  std::unique_ptr<WaylandEglWindow> window(new WaylandEglWindow(egl));
  window->window_ = wl_egl_window_create(surface, width, height);
  if (!window->window_) return nullptr;
  window->surface_ = egl.CreateSurface(window->window_);
  if (!window->surface_) return nullptr;
  return window;
}

WaylandEglWindow::~WaylandEglWindow() {
  // The EGL surface goes before the native window under it; a null one is ignored.
  egl_.DestroySurface(surface_);
  if (window_) wl_egl_window_destroy(window_);
}

bool WaylandEglWindow::Resize(int width, int height) {
  wl_egl_window_resize(window_, width, height, 0, 0);
  return true;
}

bool WaylandEglWindow::MakeCurrent() { return egl_.MakeCurrent(surface_); }

// Gated like Show: 0 means unknown contents.
int WaylandEglWindow::BufferAge() { return egl_.offersDamage() ? egl_.BufferAge(surface_) : 0; }

bool WaylandEglWindow::Show(const std::vector<WaylandRect>& drawn) {
  return egl_.offersDamage() ? egl_.SwapWithDamage(surface_, drawn) : egl_.Swap(surface_);
}

}  // namespace plat
