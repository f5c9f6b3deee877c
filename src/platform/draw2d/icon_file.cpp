// LoadIconPicture: the icon file's directory, and its pictures read as the bare BMPs they are.
#include "platform/draw2d/icon_file.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace plat {
namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;

std::uint32_t Le(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

bool LoadIconPicture(const void* data, std::size_t size, int side, Bitmap* out) {
  *out = Bitmap();
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  if (!bytes || size < kHeaderSize || Le(bytes, 2) != 0 || Le(bytes + 2, 2) != 1) return false;
  const std::size_t count = Le(bytes + 4, 2);
  if (count == 0 || count > (size - kHeaderSize) / kEntrySize) return false;

  // The wanted side first, then the others from the largest down.
  auto sideOf = [bytes](std::size_t i) {
    const int w = bytes[kHeaderSize + kEntrySize * i];
    return w == 0 ? 256 : w;  // a side of 256 is stored as 0
  };
  auto rank = [&](std::size_t i) { return (sideOf(i) == side ? 1000 : 0) + sideOf(i); };
  std::vector<std::size_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return rank(a) > rank(b); });

  for (std::size_t i : order) {
    const unsigned char* entry = bytes + kHeaderSize + kEntrySize * i;
    const std::uint32_t length = Le(entry + 8, 4);
    const std::uint32_t offset = Le(entry + 12, 4);
    if (offset > size || length > size - offset || length < 40) continue;
    // The picture is a BMP without its file header whose height counts its colour rows and
    // its mask rows; the colour rows come first, so with the height halved it reads as is.
    std::vector<unsigned char> dib(bytes + offset, bytes + offset + length);
    const std::int32_t height = static_cast<std::int32_t>(Le(dib.data() + 8, 4));
    if (height <= 0 || height % 2 != 0) continue;
    const std::uint32_t half = static_cast<std::uint32_t>(height / 2);
    for (int b = 0; b < 4; ++b) dib[8 + b] = static_cast<unsigned char>(half >> (8 * b));
    if (out->LoadBmp(dib.data(), dib.size())) return true;
  }
  return false;
}

}  // namespace plat
