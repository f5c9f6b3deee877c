// make-art OUTDIR [--contact-sheet FILE.png] [--icons DIR]: paints every built-in picture, the
// program's icon and the ambient sound into OUTDIR, deterministically; the contact sheet shows
// them all on one page, and DIR gets the icon as one PNG a size (quillfin-<side>.png).
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ambient_sound_art.h"
#include "backdrop_art.h"
#include "fish_art.h"
#include "icon_file.h"
#include "small_art.h"

namespace {

using art::Canvas;
using art::Rgb;

// Enlarges by repeating pixels: x / zoom sends each run of zoom sheet columns to one source
// column, so at zoom 3 sheet columns 3 to 5 all read source column 1. The picture's alpha decides
// how much of the sheet's ground stays visible, so the ground must be painted first. Parts past
// the sheet's edge are dropped.
void Paste(Canvas& sheet, const Canvas& pic, int left, int top, int zoom, bool mirror = false) {
  for (int y = 0; y < pic.height() * zoom; ++y)
    for (int x = 0; x < pic.width() * zoom; ++x) {
      int sx = x / zoom;
      if (mirror) sx = pic.width() - 1 - sx;
      float a = pic.Alpha(sx, y / zoom);
      if (sheet.Inside(left + x, top + y)) sheet.Blend(left + x, top + y, pic.Get(sx, y / zoom), a);
    }
}

// The backdrop as the sheet shows it: mirrored left to right and stretched to the scene's
// proportions (98 wide, 77 high).
void PasteAsShown(Canvas& sheet, const Canvas& backdrop, int left, int top, int width) {
  // Multiply before dividing: in integers 77 / 98 is 0. A width of 650 gives 50050 / 98 = 510
  // rows.
  int height = width * 77 / 98;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The half pixel samples at pixel centres, and the 1 minus does the mirroring: x = 0 reads
      // just inside the backdrop's right edge.
      float sx = (1.0f - (x + 0.5f) / width) * backdrop.width();
      float sy = (y + 0.5f) / height * backdrop.height();
      sheet.Set(left + x, top + y, backdrop.Sample(sx, sy));
    }
}

void PasteWaveform(Canvas& sheet, const std::vector<float>& sound, int left, int top, int width,
                   int height) {
  sheet.FillRect(left, top, left + width, top + height, art::Hex(0x102030));
  // Samples per column, rounded down, so a remainder smaller than width is left undrawn at the
  // end. With fewer samples than columns this is 0 and the wave is a flat line.
  std::size_t per = sound.size() / width;
  for (int x = 0; x < width; ++x) {
    // Starting both at 0 ties every bar to the centre line, even where a column's samples all have
    // one sign.
    float lo = 0, hi = 0;
    for (std::size_t i = x * per; i < (x + 1) * per; ++i) {
      lo = std::min(lo, sound[i]);
      hi = std::max(hi, sound[i]);
    }
    // Maps +1 to the top and 0 to the middle: at height 110 a peak of 0.5 lands 27 rows down, a
    // trough of -0.5 lands 82 down. The extra row in the fill keeps silence visible as a thin
    // line.
    int y0 = top + static_cast<int>((0.5f - hi * 0.5f) * height);
    int y1 = top + static_cast<int>((0.5f - lo * 0.5f) * height);
    sheet.FillRect(left + x, y0, left + x + 1, y1 + 1, art::Hex(0x80E0FF));
  }
}

// RGB, or RGBA with `alpha`.
bool SavePng(const Canvas& c, const std::string& path, bool alpha = false) {
  const int channels = alpha ? 4 : 3;
  std::vector<unsigned char> bytes;
  bytes.reserve(static_cast<std::size_t>(c.width()) * c.height() * channels);
  // Clamping keeps the cast within a byte, and adding 0.5 rounds to nearest: 0.5 becomes 128, 1.0
  // becomes 255.
  auto put = [&bytes](float v) {
    bytes.push_back(static_cast<unsigned char>(art::Clamp01(v) * 255.0f + 0.5f));
  };
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      Rgb p = c.Get(x, y);
      for (float v : {p.r, p.g, p.b}) put(v);
      if (alpha) put(c.Alpha(x, y));
    }
  // Rows are packed without padding, so the stride is just width times channels. The writer
  // returns 0 on failure.
  return stbi_write_png(path.c_str(), c.width(), c.height(), channels, bytes.data(),
                        c.width() * channels) != 0;
}

}  // namespace

// Returns 0 when everything was written, 1 when some file could not be, and 2 for bad arguments,
// which are rejected before anything is painted.
int main(int argc, char** argv) {
  const char* contactSheet = nullptr;
  const char* iconDir = nullptr;
  bool usage = argc < 2;
  // Options come in name and value pairs. A name without a value leaves value null and ends in the
  // usage text; a repeated option takes the last value.
  for (int i = 2; i < argc && !usage; i += 2) {
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (value && std::strcmp(argv[i], "--contact-sheet") == 0) {
      contactSheet = value;
    } else if (value && std::strcmp(argv[i], "--icons") == 0) {
      iconDir = value;
    } else {
      usage = true;
    }
  }
  if (usage) {
    std::fprintf(stderr, "usage: make-art OUTDIR [--contact-sheet FILE.png] [--icons DIR]\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  bool ok = true;
  // A failed write is reported and remembered in ok, but the run goes on to the remaining files.
  auto save = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
    if (!art::WriteFile(dir + name, bytes)) {
      std::fprintf(stderr, "make-art: cannot write %s%s\n", dir.c_str(), name.c_str());
      ok = false;
    }
  };
  Canvas backdrop = art::PaintBackdrop();
  save("BackGround0.bmp", art::EncodeBmp(backdrop, 24));
  // Filled in species order, since PaintSpeciesPicture below takes the skins as a plain array of
  // kSpeciesCount entries.
  std::vector<Canvas> skins;
  for (int i = 0; i < art::kSpeciesCount; ++i) {
    skins.push_back(art::PaintFishSkin(i));
    save("fish" + std::to_string(i) + ".bmp", art::EncodeBmp(skins.back(), 24));
  }
  Canvas bubble = art::PaintBubble();
  save("Particle1.bmp", art::EncodeBmp(bubble, 24));
  Canvas species = art::PaintSpeciesPicture(skins.data(), backdrop);
  save("species.bmp", art::EncodeBmp(species, 24));
  Canvas addFish = art::PaintFishIcon(), exitIcon = art::PaintExitIcon();
  save("icon_add_fish.bmp", art::EncodeBmp(addFish, 32));
  save("icon_exit.bmp", art::EncodeBmp(exitIcon, 32));
  const std::vector<Canvas> icon = art::PaintProgramIcon();
  save("quillfin.ico", art::EncodeIco(icon));
  for (const Canvas& picture : icon) {
    if (!iconDir) break;
    const std::string path =
        std::string(iconDir) + "/quillfin-" + std::to_string(picture.width()) + ".png";
    if (!SavePng(picture, path, true)) {
      std::fprintf(stderr, "make-art: cannot write %s\n", path.c_str());
      ok = false;
    }
  }
  std::vector<float> sound = art::MakeAmbientSound();
  save("Music.wav", art::EncodeWav(sound, art::kSoundRate, 1));

  if (contactSheet) {
    Canvas sheet(1280, 1830);
    sheet.FillRect(0, 0, 1280, 1830, art::Hex(0x303438));
    Paste(sheet, backdrop, 0, 0, 1);
    Paste(sheet, bubble, 1048, 8, 3);
    sheet.FillRect(1040, 220, 1272, 330, art::Hex(0xF7F8F9));
    Paste(sheet, addFish, 1050, 227, 4);
    Paste(sheet, exitIcon, 1160, 227, 4);
    sheet.FillRect(1040, 340, 1272, 400, art::Hex(0xD1D8DB));
    Paste(sheet, addFish, 1060, 358, 1);
    Paste(sheet, exitIcon, 1100, 358, 1);
    // Five skins of 256 fill the 1280 width exactly, in two rows: species 7 goes to column 2, row
    // 1, at (512, 776).
    for (int i = 0; i < art::kSpeciesCount; ++i)
      Paste(sheet, skins[i], (i % 5) * 256, 520 + (i / 5) * 256, 1);
    Paste(sheet, species, 0, 1040, 1);
    PasteAsShown(sheet, backdrop, 510, 1040, 650);
    PasteWaveform(sheet, sound, 0, 1560, 1280, 110);
    // The icon at every size, on a dark and on a light ground as desktops show it.
    sheet.FillRect(640, 1680, 1280, 1830, art::Hex(0xF0F0F0));
    // The second pass restarts at 648, on the light ground. One row of icons takes 288 pixels plus
    // five gaps of 12, so the dark row ends at 356, well before the light half at 640.
    for (int ground = 0, left = 8; ground < 2; ++ground, left = 648)
      for (const Canvas& picture : icon) {
        // Subtracting the height lines up the bottoms at 1816: the 128 icon starts at 1688, the 16
        // one at 1800.
        Paste(sheet, picture, left, 1816 - picture.height(), 1);
        left += picture.width() + 12;
      }
    if (!SavePng(sheet, contactSheet)) {
      std::fprintf(stderr, "make-art: cannot write %s\n", contactSheet);
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
