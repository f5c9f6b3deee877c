// plat::WaylandDrawable: where the host's GL context draws a surface's frames, and how they reach
// the compositor: an EGL window surface, or a framebuffer that lasts whose changes are copied
// into shared-memory buffers.
#pragma once
#include <vector>

#include "platform/wayland/wayland_host_client.h"

namespace plat {

class WaylandDrawable {
 public:
  virtual ~WaylandDrawable() = default;

  // The surface's buffers are now `width` x `height` pixels.
  virtual bool Resize(int width, int height) = 0;
  // Makes the host's context current, drawing into this surface's buffer.
  virtual bool MakeCurrent() = 0;
  // How many frames ago the pixels of the buffer about to be drawn were drawn; 0 if unknown.
  virtual int BufferAge() = 0;
  // Shows the frame just drawn, whose changes are `drawn`, and commits the surface.
  virtual bool Show(const std::vector<WaylandRect>& drawn) = 0;
};

}  // namespace plat
