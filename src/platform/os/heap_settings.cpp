// KeepLargeBlocksInOwnPages over glibc's mallopt.
#include "platform/os/heap_settings.h"

#include <malloc.h>

namespace plat {

void KeepLargeBlocksInOwnPages() {
#if defined(__GLIBC__)
  // Setting either value fixes both, so both are set.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMappedBlockBytes));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kHeapTopKeptBytes));
#endif
}

}  // namespace plat
