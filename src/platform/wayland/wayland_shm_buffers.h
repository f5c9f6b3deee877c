// plat::WaylandShmBuffers: the shared-memory buffers of one surface, each a memfd mapped here and
// in the compositor, in the format every compositor takes (XRGB8888, top row first). The
// compositor holds a buffer from its attach until it releases it; a frame is written only into
// one it does not hold, and each buffer knows which of its pixels lag behind the picture.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/wayland/buffer_damage.h"

struct wl_shm;
struct wl_buffer;

namespace plat {

class WaylandShmBuffers {
 public:
  // More than the compositor holds at once: a buffer is usually released before the next frame.
  static constexpr int kMost = 4;

  struct Buffer {
    wl_buffer* buffer = nullptr;
    std::uint8_t* pixels = nullptr;
    int stride = 0;
    std::size_t size = 0;
    bool held = false;  // attached, and not yet released by the compositor
  };

  explicit WaylandShmBuffers(wl_shm* shm) : shm_(shm) {}
  ~WaylandShmBuffers() { Drop(); }
  WaylandShmBuffers(const WaylandShmBuffers&) = delete;
  WaylandShmBuffers& operator=(const WaylandShmBuffers&) = delete;

  // Drops every buffer: from now on they are `width` x `height` pixels.
  void Reset(int width, int height);
  // A buffer the compositor does not hold, made when none is free; -1 when kMost are held or a
  // new one cannot be made.
  int Free();
  Buffer& at(int index) { return buffers_[static_cast<std::size_t>(index)]; }
  // Which pixels of each buffer lag behind the picture.
  BufferDamage& damage() { return damage_; }
  int width() const { return width_; }
  int height() const { return height_; }

  void Released(wl_buffer* buffer);

 private:
  bool Make(Buffer& out);
  void Drop();

  wl_shm* shm_;
  std::vector<Buffer> buffers_;
  BufferDamage damage_;
  int width_ = 0, height_ = 0;
};

}  // namespace plat
