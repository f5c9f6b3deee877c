// How the C library's allocator hands memory to the program and back.
#pragma once

#include <cstddef>

namespace plat {

// Blocks of kMappedBlockBytes or more get pages of their own, given back when freed, and the
// heap's top is given back only past kHeapTopKeptBytes. Call first in main, before any thread.
//
// glibc raises its threshold for pages of their own to the size of every such block freed (up to
// 32 MiB), so once the first pictures were uploaded nearly every block came from the heap, whose
// pages stay resident once touched; and a zeroed block taken from recycled heap memory is written
// whole, where one of fresh pages costs only the pages it uses. The top is kept as the raised
// threshold kept it: given back past 128 KiB, a frame's allocations shrank and grew the heap
// every frame (a million brk calls in three minutes at 1920 x 1080).
void KeepLargeBlocksInOwnPages();

constexpr std::size_t kMappedBlockBytes = 128 * 1024;
constexpr std::size_t kHeapTopKeptBytes = 64 * 1024 * 1024;

}  // namespace plat
