// A drawing context over its own bitmap, for drawing off-screen before one blit to a target.
#pragma once
#include "platform/draw2d/bitmap.h"
#include "platform/draw2d/dc.h"

namespace plat {

// Starts opaque black, like a fresh compatible bitmap. Copy it to the target with
// target.Blit(x, y, w, h, memory_dc, sx, sy) in one step.
class MemoryDc : public Dc {
 public:
  MemoryDc(int width, int height);

  Bitmap& GetBitmap() { return bitmap_; }
  const Bitmap& GetBitmap() const { return bitmap_; }

 private:
  Bitmap bitmap_;
};

}  // namespace plat
