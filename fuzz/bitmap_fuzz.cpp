// Feeds arbitrary bytes to the BMP decoder behind the dialog and menu pictures.
#include <cstddef>
#include <cstdint>

#include "platform/draw2d/bitmap.h"
#include "platform/draw2d/memory_dc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plat::Bitmap bitmap;
  if (bitmap.LoadBmp(data, size)) {
    // Whatever decodes must also draw: a blit and an icon over a small surface.
    plat::MemoryDc dc(32, 32);
    dc.Blit(-3, -3, bitmap.Width(), bitmap.Height(), bitmap, 0, 0);
    dc.DrawIcon(4, 4, bitmap);
  }
  return 0;
}
