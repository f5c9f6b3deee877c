// make-art OUTDIR [--contact-sheet FILE.png]: paints every built-in picture and the ambient
// sound into OUTDIR, deterministically; the contact sheet shows them all on one page.
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ambient_sound_art.h"
#include "backdrop_art.h"
#include "fish_art.h"
#include "small_art.h"

namespace {

using art::Canvas;
using art::Rgb;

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
  int height = width * 77 / 98;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float sx = (1.0f - (x + 0.5f) / width) * backdrop.width();
      float sy = (y + 0.5f) / height * backdrop.height();
      sheet.Set(left + x, top + y, backdrop.Sample(sx, sy));
    }
}

void PasteWaveform(Canvas& sheet, const std::vector<float>& sound, int left, int top, int width,
                   int height) {
  sheet.FillRect(left, top, left + width, top + height, art::Hex(0x102030));
  std::size_t per = sound.size() / width;
  for (int x = 0; x < width; ++x) {
    float lo = 0, hi = 0;
    for (std::size_t i = x * per; i < (x + 1) * per; ++i) {
      lo = std::min(lo, sound[i]);
      hi = std::max(hi, sound[i]);
    }
    int y0 = top + static_cast<int>((0.5f - hi * 0.5f) * height);
    int y1 = top + static_cast<int>((0.5f - lo * 0.5f) * height);
    sheet.FillRect(left + x, y0, left + x + 1, y1 + 1, art::Hex(0x80E0FF));
  }
}

bool SavePng(const Canvas& c, const std::string& path) {
  std::vector<unsigned char> rgb;
  rgb.reserve(static_cast<std::size_t>(c.width()) * c.height() * 3);
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      Rgb p = c.Get(x, y);
      for (float v : {p.r, p.g, p.b})
        rgb.push_back(static_cast<unsigned char>(art::Clamp01(v) * 255.0f + 0.5f));
    }
  return stbi_write_png(path.c_str(), c.width(), c.height(), 3, rgb.data(), c.width() * 3) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--contact-sheet") == 0)) {
    std::fprintf(stderr, "usage: make-art OUTDIR [--contact-sheet FILE.png]\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  bool ok = true;
  auto save = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
    if (!art::WriteFile(dir + name, bytes)) {
      std::fprintf(stderr, "make-art: cannot write %s%s\n", dir.c_str(), name.c_str());
      ok = false;
    }
  };
  Canvas backdrop = art::PaintBackdrop();
  save("BackGround0.bmp", art::EncodeBmp(backdrop, 24));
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
  std::vector<float> sound = art::MakeAmbientSound();
  save("Music.wav", art::EncodeWav(sound, art::kSoundRate, 1));

  if (argc == 4) {
    Canvas sheet(1280, 1680);
    sheet.FillRect(0, 0, 1280, 1680, art::Hex(0x303438));
    Paste(sheet, backdrop, 0, 0, 1);
    Paste(sheet, bubble, 1048, 8, 3);
    sheet.FillRect(1040, 220, 1272, 330, art::Hex(0xF7F8F9));
    Paste(sheet, addFish, 1050, 227, 4);
    Paste(sheet, exitIcon, 1160, 227, 4);
    sheet.FillRect(1040, 340, 1272, 400, art::Hex(0xD1D8DB));
    Paste(sheet, addFish, 1060, 358, 1);
    Paste(sheet, exitIcon, 1100, 358, 1);
    for (int i = 0; i < art::kSpeciesCount; ++i)
      Paste(sheet, skins[i], (i % 5) * 256, 520 + (i / 5) * 256, 1);
    Paste(sheet, species, 0, 1040, 1);
    PasteAsShown(sheet, backdrop, 510, 1040, 650);
    PasteWaveform(sheet, sound, 0, 1560, 1280, 110);
    if (!SavePng(sheet, argv[3])) {
      std::fprintf(stderr, "make-art: cannot write %s\n", argv[3]);
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
