// plat::BufferDamage: which pixels of each of a surface's buffers lag behind its picture. Every
// frame changes some rectangles of the picture; a buffer written for a frame must take every
// rectangle changed since it was last written, and nothing else.
#pragma once
#include <cstddef>
#include <vector>

#include "platform/wayland/wayland_host_client.h"

namespace plat {

class BufferDamage {
 public:
  // Past this many rectangles a buffer takes the whole picture: a bound on the list of a buffer
  // the compositor held for several frames, well above the few hundred a frame redraws (taking
  // the whole picture copies and composites every pixel, so it must not happen every frame).
  static constexpr std::size_t kMostRects = 1024;

  // Forgets every buffer: the picture is now `width` x `height`.
  void Reset(int width, int height);
  // A buffer more, which holds nothing of the picture yet. Returns its number.
  int Add();
  // The picture changed in these rectangles (clipped to the picture).
  void Changed(const std::vector<WaylandRect>& rects);
  // What buffer `index` must take to hold the picture; from then on it does.
  std::vector<WaylandRect> Take(int index);

 private:
  struct Lag {
    bool whole = true;
    std::vector<WaylandRect> rects;
  };
  std::vector<Lag> lags_;
  int width_ = 0, height_ = 0;
};

}  // namespace plat
