// WaylandShmBuffers over memfd_create, mmap and wl_shm pools of one buffer each.
#include "platform/wayland/wayland_shm_buffers.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace plat {
namespace {

// Runs when the compositor is done reading a buffer; `data` is the object Make registered, so that
// object must stay at its address while its buffers live.
void OnRelease(void* data, wl_buffer* buffer) {
  static_cast<WaylandShmBuffers*>(data)->Released(buffer);
}
const wl_buffer_listener kBufferListener = {OnRelease};

}  // namespace

// Makes no buffer itself: Free makes them one by one at the new size.
void WaylandShmBuffers::Reset(int width, int height) {
  Drop();
  width_ = width;
  height_ = height;
  damage_.Reset(width, height);
}

void WaylandShmBuffers::Drop() {
  // The compositor keeps its own mapping of a buffer it still holds.
  for (Buffer& b : buffers_) {
    wl_buffer_destroy(b.buffer);
    munmap(b.pixels, b.size);
  }
  buffers_.clear();
}

// Prefers the lowest unheld index, so a new buffer is made only when all the present ones are
// held.
int WaylandShmBuffers::Free() {
  for (std::size_t i = 0; i < buffers_.size(); ++i) {
    if (!buffers_[i].held) return static_cast<int>(i);
  }
  if (static_cast<int>(buffers_.size()) >= kMost) return -1;
  Buffer made;
  if (!Make(made)) return -1;
  buffers_.push_back(made);
  // Added only once Make has succeeded, since this index must name the same buffer in damage_ as
  // in buffers_.
  const int index = damage_.Add();
  return index;
}

bool WaylandShmBuffers::Make(Buffer& out) {
  if (width_ <= 0 || height_ <= 0) return false;
  out.stride = width_ * 4;
  // Four bytes a pixel without row padding: 1920 x 1080 gives a stride of 7680 and a size of
  // 8294400.
  out.size = static_cast<std::size_t>(out.stride) * static_cast<std::size_t>(height_);
  const int fd = memfd_create("quillfin-frame", MFD_CLOEXEC);
  if (fd < 0) return false;
  // A new memfd is empty, and touching mapped pages beyond its end would raise SIGBUS.
  if (ftruncate(fd, static_cast<off_t>(out.size)) != 0) {
    close(fd);
    return false;
  }
  void* pixels = mmap(nullptr, out.size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) {
    close(fd);
    return false;
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(out.size));
  out.buffer =
      wl_shm_pool_create_buffer(pool, 0, width_, height_, out.stride, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool, and the compositor its own descriptor.
  wl_shm_pool_destroy(pool);
  close(fd);
  out.pixels = static_cast<std::uint8_t*>(pixels);
  wl_buffer_add_listener(out.buffer, &kBufferListener, this);
  return true;
}

// Clears only the flag; pixels and mapping stay for Free to hand out again.
void WaylandShmBuffers::Released(wl_buffer* buffer) {
  for (Buffer& b : buffers_) {
    if (b.buffer == buffer) b.held = false;
  }
}

}  // namespace plat
