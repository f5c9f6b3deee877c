// The allocator's settings: large blocks keep pages of their own however large a block was freed.
#include "platform/os/heap_settings.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace {

// Allocates and touches a block the optimiser cannot drop.
void* Touched(std::size_t bytes) {
  void* volatile block = std::malloc(bytes);
  if (block != nullptr) std::memset(block, 1, bytes);
  return block;
}

TEST(HeapSettings, LargeBlocksGetPagesOfTheirOwnAfterALargerOneIsFreed) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's allocator stands in for glibc's";
#endif
  plat::KeepLargeBlocksInOwnPages();
  // Left to itself, glibc takes the size of a freed block of its own pages as the new
  // threshold, and the next blocks below it come from the heap.
  std::free(Touched(16 * 1024 * 1024));
  for (std::size_t bytes :
       {plat::kMappedBlockBytes, 2 * plat::kMappedBlockBytes, std::size_t{3 * 1024 * 1024}}) {
    const std::size_t before = mallinfo2().hblks;
    void* block = Touched(bytes);
    EXPECT_EQ(mallinfo2().hblks, before + 1) << bytes << " bytes";
    std::free(block);
    EXPECT_EQ(mallinfo2().hblks, before) << bytes << " bytes";
  }
}

}  // namespace
