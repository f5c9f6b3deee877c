// The off-screen drawing context and its bitmap.
#include "platform/draw2d/memory_dc.h"

#include <SDL.h>

namespace plat {

MemoryDc::MemoryDc(int width, int height) : bitmap_(width, height) {
  if (!bitmap_.IsEmpty()) {
    Bind(bitmap_.Row(0), bitmap_.Width(), bitmap_.Height(),
         bitmap_.Surface()->pitch / static_cast<int>(sizeof(std::uint32_t)));
  }
}

}  // namespace plat
