// plat::WaylandShmTarget: a surface's frames drawn into a framebuffer of the host's context that
// keeps its pixels, with only what each frame changed copied into a shared-memory buffer and told
// to the compositor as the buffer's damage. For drivers whose EGL tells no buffer age (Mesa's
// software path over wl_shm), which would otherwise draw, copy and composite every frame whole.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/wayland/wayland_drawable.h"
#include "platform/wayland/wayland_framebuffer.h"
#include "platform/wayland/wayland_shm_buffers.h"

struct wl_surface;
struct wl_shm;

namespace plat {

class WaylandEgl;

class WaylandShmTarget : public WaylandDrawable {
 public:
  // nullptr when the context cannot be current without a surface or GL makes no framebuffer.
  static std::unique_ptr<WaylandShmTarget> Create(WaylandEgl& egl, wl_surface* surface, wl_shm* shm,
                                                  int width, int height);
  ~WaylandShmTarget() override = default;

  bool Resize(int width, int height) override;
  bool MakeCurrent() override;
  int BufferAge() override { return drawn_ ? 1 : 0; }
  bool Show(const std::vector<WaylandRect>& drawn) override;

 private:
  WaylandShmTarget(WaylandEgl& egl, wl_surface* surface, wl_shm* shm)
      : egl_(egl), surface_(surface), buffers_(shm) {}
  // Copies these rectangles of the framebuffer into the buffer, top row first.
  void Copy(const std::vector<WaylandRect>& rects, WaylandShmBuffers::Buffer& to);

  WaylandEgl& egl_;
  wl_surface* surface_;
  WaylandFramebuffer framebuffer_;
  WaylandShmBuffers buffers_;
  bool drawn_ = false;              // the framebuffer holds the last frame
  std::vector<std::uint8_t> rows_;  // a rectangle as GL reads it, bottom row first
  // What changed since a buffer was last attached: the compositor's damage for the next.
  std::vector<WaylandRect> unshown_;
};

}  // namespace plat
