// The table that turns packed resource bytes back into plain file bytes. The build's
// packing tool and UnpackFile both include this one definition, so they always agree.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr std::size_t kUnpackTableSize = 50;
constexpr std::uint8_t kUnpackTable[kUnpackTableSize] = {
    251, 53,  220, 20,  7,   107, 40,  201, 84,  2,   216, 160, 196, 6,   141, 195, 142,
    102, 170, 168, 49,  129, 27,  52,  112, 136, 58,  5,   162, 98,  220, 117, 165, 156,
    231, 45,  138, 234, 153, 160, 217, 210, 24,  239, 24,  42,  155, 109, 85,  216};

// Byte k of a file (counting from 0) uses entry (k + 1) mod 50: the first byte entry 1,
// the 50th entry 0.
inline std::size_t UnpackTableEntryIndex(std::size_t k) { return (k + 1) % kUnpackTableSize; }
inline std::uint8_t UnpackTableEntry(std::size_t k) {
  return kUnpackTable[UnpackTableEntryIndex(k)];
}
