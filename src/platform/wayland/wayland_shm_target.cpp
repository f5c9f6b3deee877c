// WaylandShmTarget: glReadPixels of the damage, rows turned over into the buffer, and the
// buffer's damage in the compositor's top-left coordinates.
#include "platform/wayland/wayland_shm_target.h"

#include <GL/gl.h>
#include <wayland-client.h>

#include <climits>
#include <cstring>

#include "platform/wayland/wayland_egl.h"

namespace plat {

std::unique_ptr<WaylandShmTarget> WaylandShmTarget::Create(WaylandEgl& egl, wl_surface* surface,
                                                           wl_shm* shm, int width, int height) {
  std::unique_ptr<WaylandShmTarget> target(new WaylandShmTarget(egl, surface, shm));
  if (!target->Resize(width, height)) return nullptr;
  return target;
}

bool WaylandShmTarget::Resize(int width, int height) {
  drawn_ = false;
  unshown_.clear();
  buffers_.Reset(width, height);
  return egl_.MakeCurrentWithoutSurface() && framebuffer_.Create(width, height);
}

bool WaylandShmTarget::MakeCurrent() {
  if (!egl_.MakeCurrentWithoutSurface()) return false;
  framebuffer_.Bind();
  return true;
}

void WaylandShmTarget::Copy(const std::vector<WaylandRect>& rects, WaylandShmBuffers::Buffer& to) {
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  const int height = buffers_.height();
  for (const WaylandRect& r : rects) {
    const std::size_t rowBytes = static_cast<std::size_t>(r.width) * 4;
    rows_.resize(rowBytes * static_cast<std::size_t>(r.height));
    // XRGB8888 lies in memory as blue, green, red and a byte the compositor ignores.
    glReadPixels(r.x, r.y, r.width, r.height, GL_BGRA, GL_UNSIGNED_BYTE, rows_.data());
    for (int row = 0; row < r.height; ++row) {
      const int top = height - 1 - (r.y + row);
      std::memcpy(to.pixels + static_cast<std::size_t>(top) * to.stride + r.x * 4,
                  rows_.data() + rowBytes * static_cast<std::size_t>(row), rowBytes);
    }
  }
  glPopClientAttrib();
}

bool WaylandShmTarget::Show(const std::vector<WaylandRect>& drawn) {
  const int height = buffers_.height();
  drawn_ = true;
  buffers_.damage().Changed(drawn);
  unshown_.insert(unshown_.end(), drawn.begin(), drawn.end());
  const int index = unshown_.empty() ? -1 : buffers_.Free();
  if (index < 0) {
    // Nothing changed, or every buffer is still the compositor's: then this frame waits in
    // the framebuffer, and its changes in what the next buffer takes and tells, until the next
    // frame. The commit still asks for the frame callback.
    wl_surface_commit(surface_);
    return true;
  }
  WaylandShmBuffers::Buffer& buffer = buffers_.at(index);
  Copy(buffers_.damage().Take(index), buffer);
  wl_surface_attach(surface_, buffer.buffer, 0, 0);
  buffer.held = true;
  // The damage is what changed since the buffer attached last, in the buffer's top-left pixels.
  if (wl_surface_get_version(surface_) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION &&
      unshown_.size() <= BufferDamage::kMostRects) {
    for (const WaylandRect& r : unshown_)
      wl_surface_damage_buffer(surface_, r.x, height - r.y - r.height, r.width, r.height);
  } else {
    wl_surface_damage(surface_, 0, 0, INT32_MAX, INT32_MAX);
  }
  unshown_.clear();
  wl_surface_commit(surface_);
  return true;
}

}  // namespace plat
