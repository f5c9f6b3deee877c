// The program's icon: the banded orange reef fish of the aquarium, wearing its own skin, and
// the icon file format that holds all its sizes.
#include "icon_file.h"

#include "fish_art.h"

namespace art {
namespace {

// The species whose strong bands still read at 16 pixels.
constexpr int kIconSpecies = 0;

void SetLe32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// One picture as the icon file stores it: a BMP without its file header whose height counts
// the colour rows and the mask rows, then the mask (bottom row first, 1 = transparent).
std::vector<std::uint8_t> IconImage(const Canvas& picture) {
  constexpr std::size_t kFileHeader = 14;
  const std::vector<std::uint8_t> bmp = EncodeBmp(picture, 32);
  std::vector<std::uint8_t> image(bmp.begin() + kFileHeader, bmp.end());
  const int w = picture.width(), h = picture.height();
  const std::uint32_t maskRow = ((w + 31) / 32) * 4;
  SetLe32(image, 8, static_cast<std::uint32_t>(2 * h));
  SetLe32(image, 20, static_cast<std::uint32_t>(w * 4 * h) + maskRow * h);
  for (int y = h - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(maskRow, 0);
    for (int x = 0; x < w; ++x)
      if (picture.Alpha(x, y) < 0.5f) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    image.insert(image.end(), row.begin(), row.end());
  }
  return image;
}

}  // namespace

std::vector<Canvas> PaintProgramIcon() {
  const Canvas skin = PaintFishSkin(kIconSpecies);
  std::vector<Canvas> pictures;
  for (int size : kIconSizes) pictures.push_back(PaintFishPortrait(kIconSpecies, skin, size));
  return pictures;
}

std::vector<std::uint8_t> EncodeIco(const std::vector<Canvas>& pictures) {
  std::vector<std::uint8_t> out;
  PutLe(out, 0, 2);  // reserved
  PutLe(out, 1, 2);  // an icon, not a cursor
  PutLe(out, static_cast<std::uint32_t>(pictures.size()), 2);
  std::vector<std::vector<std::uint8_t>> images;
  for (const Canvas& p : pictures) images.push_back(IconImage(p));
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * pictures.size());
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    // A side of 256 is written as 0.
    out.push_back(static_cast<std::uint8_t>(pictures[i].width() & 0xFF));
    out.push_back(static_cast<std::uint8_t>(pictures[i].height() & 0xFF));
    out.push_back(0);  // no palette
    out.push_back(0);
    PutLe(out, 1, 2);   // planes
    PutLe(out, 32, 2);  // bits per pixel
    PutLe(out, static_cast<std::uint32_t>(images[i].size()), 4);
    PutLe(out, offset, 4);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const std::vector<std::uint8_t>& image : images)
    out.insert(out.end(), image.begin(), image.end());
  return out;
}

}  // namespace art
