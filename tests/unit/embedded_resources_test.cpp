// The resources compiled into the executable: every one is there with its type, and every
// packed picture unpacks to a valid picture of the size its user expects.
#include "embedded_resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "../support/temp_home.h"
#include "assets/bmp_reader.h"
#include "assets/packed_resource.h"
#include "platform/draw2d/bitmap.h"
#include "platform/draw2d/icon_file.h"
#include "resource_ids.h"
#include "settings/windows_folder.h"

namespace {

class EmbeddedResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::size_t count = 0;
    const plat::ResourceEntry* table = EmbeddedResources(&count);
    plat::Resources::Install(table, count);
  }
  void TearDown() override { plat::Resources::Install(nullptr, 0); }
  TempHome home_;
};

struct Picture {
  int id;
  const char* name;
  int width, height, bits;
};

const Picture kPackedPictures[] = {
    {res::kBackdropPicture, "BackGround0", 1024, 512, 24},
    {10000, "fish0", 256, 256, 24},
    {10001, "fish1", 256, 256, 24},
    {10002, "fish2", 256, 256, 24},
    {10003, "fish3", 256, 256, 24},
    {10004, "fish4", 256, 256, 24},
    {10005, "fish5", 256, 256, 24},
    {10006, "fish6", 256, 256, 24},
    {10007, "fish7", 256, 256, 24},
    {10008, "fish8", 256, 256, 24},
    {10009, "fish9", 256, 256, 24},
    {res::kBubblePicture, "Particle1", 64, 64, 24},
};

TEST_F(EmbeddedResourcesTest, PackedPicturesUnpackToValidPicturesOfTheirSize) {
  std::string folder = GetWindowsFolder();
  for (const Picture& p : kPackedPictures) {
    SCOPED_TRACE(p.name);
    const plat::ResourceEntry* entry = plat::Resources::Find("RCAD", p.id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->language, 2052);
    ASSERT_EQ(ExtractPackedResource(p.id, folder, p.name), 1);
    BmpImage image;
    ASSERT_TRUE(ReadBmpFile(folder + p.name + ".bmp", image));
    EXPECT_EQ(image.pInfo->biWidth, p.width);
    EXPECT_EQ(image.pInfo->biHeight, p.height);
    EXPECT_EQ(image.pInfo->biBitCount, p.bits);
    if (p.id == res::kBackdropPicture) {
      // The backdrop loader also needs the stated image size and leaves no hole in it.
      BmpInfoHeader header;
      std::vector<std::uint8_t> rgba = ReadBmpRgba(folder + p.name + ".bmp", header);
      ASSERT_EQ(rgba.size(), 1024u * 512 * 4);
      for (std::size_t i = 3; i < rgba.size(); i += 4) ASSERT_EQ(rgba[i], 255) << "pixel " << i / 4;
    }
    DeleteFileAt(folder + p.name + ".ad");
    DeleteFileAt(folder + p.name + ".bmp");
  }
  EXPECT_EQ(ExtractPackedResource(10010, folder, "fish10"), 0);
  EXPECT_EQ(ExtractPackedResource(10011, folder, "fish11"), 0);
}

// Resident kilobytes of the mapping that holds `address`, from /proc/self/smaps; -1 if none.
long ResidentKbAt(const void* address) {
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    std::uintptr_t from = 0, to = 0;
    if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR " ", &from, &to) == 2 &&
        line.find(':') > line.find(' ')) {
      inside = from <= at && at < to;
    } else if (inside && line.rfind("Rss:", 0) == 0) {
      return std::strtol(line.c_str() + 4, nullptr, 10);
    }
  }
  return -1;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(EmbeddedResourcesTest, UnpackingHandsThePayloadsPagesBackAndTheBytesStayTheSame) {
  std::size_t count = 0;
  const plat::ResourceEntry* table = EmbeddedResources(&count);
  plat::Resources::Install(table, count, true);
  const plat::ResourceEntry* entry = plat::Resources::Find("RCAD", res::kBackdropPicture);
  ASSERT_NE(entry, nullptr);
  const std::string folder = GetWindowsFolder();
  std::string unpacked[2];
  for (std::string& bytes : unpacked) {
    volatile unsigned sum = 0;
    for (std::size_t i = 0; i < entry->size; i += 512) sum = sum + entry->data[i];
    const long before = ResidentKbAt(entry->data);
    ASSERT_EQ(ExtractPackedResource(res::kBackdropPicture, folder, "BackGround0"), 1);
    // 1.5 MB of payload: all but its two partly shared pages are gone.
    EXPECT_LT(ResidentKbAt(entry->data), before - 1400);
    bytes = ReadFile(folder + "BackGround0.bmp");
  }
  EXPECT_EQ(unpacked[0].size(), 1572918u);
  EXPECT_EQ(unpacked[0], unpacked[1]);

  // A table in ordinary memory (a copy of the payload here) is never released: that would
  // zero it.
  std::vector<unsigned char> copy(entry->data, entry->data + entry->size);
  const plat::ResourceEntry onHeap{"RCAD", res::kBackdropPicture, 2052, copy.data(), copy.size()};
  plat::Resources::Install(&onHeap, 1);
  ASSERT_EQ(ExtractPackedResource(res::kBackdropPicture, folder, "BackGround0"), 1);
  EXPECT_EQ(ReadFile(folder + "BackGround0.bmp"), unpacked[0]);
  EXPECT_TRUE(std::equal(copy.begin(), copy.end(), entry->data));
}

// The body strip of a skin (its bottom rows) in 6 x 2 cells of mean colour; two species
// must differ clearly in at least one cell and channel, or they look alike in the tank.
TEST_F(EmbeddedResourcesTest, TenSkinsAreToldApart) {
  std::string folder = GetWindowsFolder();
  std::vector<std::vector<double>> signatures;
  for (int i = 0; i < res::kFishPictureCount; ++i) {
    std::string name = "fish" + std::to_string(i);
    ASSERT_EQ(ExtractPackedResource(res::kFishPicture0 + i, folder, name), 1);
    BmpImage image;
    ASSERT_TRUE(ReadBmpFile(folder + name + ".bmp", image));
    std::vector<double> cells;
    for (int cy = 0; cy < 2; ++cy)
      for (int cx = 0; cx < 6; ++cx) {
        double sum[3] = {0, 0, 0};
        for (int y = 4 + cy * 38; y < 4 + (cy + 1) * 38; ++y)
          for (int x = 10 + cx * 40; x < 10 + (cx + 1) * 40; ++x)
            for (int k = 0; k < 3; ++k) sum[k] += image.pBits[y * 256 * 3 + x * 3 + k];
        for (double s : sum) cells.push_back(s / (38 * 40 * 255.0));
      }
    signatures.push_back(cells);
  }
  for (int a = 0; a < res::kFishPictureCount; ++a)
    for (int b = a + 1; b < res::kFishPictureCount; ++b) {
      double most = 0;
      for (std::size_t k = 0; k < signatures[a].size(); ++k)
        most = std::max(most, std::abs(signatures[a][k] - signatures[b][k]));
      EXPECT_GT(most, 0.15) << "species " << a << " and " << b << " look alike";
    }
}

TEST_F(EmbeddedResourcesTest, AmbientSoundUnpacksToA16BitPcmWave) {
  std::string folder = GetWindowsFolder();
  ASSERT_NE(plat::Resources::Find("RCAD", res::kAmbientSound), nullptr);
  ASSERT_EQ(ExtractPackedResource(res::kAmbientSound, folder, "Music"), 1);
  std::vector<unsigned char> wav = ReadBytes(folder + "Music.wav");
  ASSERT_GT(wav.size(), 44u);
  auto le16 = [&](std::size_t at) { return wav[at] | wav[at + 1] << 8; };
  auto le32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(le16(at)) | static_cast<std::uint32_t>(le16(at + 2)) << 16;
  };
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(le16(20), 1);  // PCM
  EXPECT_EQ(le32(24), 44100u);
  EXPECT_EQ(le16(34), 16);
  EXPECT_EQ(le32(40), wav.size() - 44);
  // A loop of a few seconds.
  double seconds = (wav.size() - 44) / 2.0 / le16(22) / 44100.0;
  EXPECT_GE(seconds, 2.0);
  EXPECT_LE(seconds, 10.0);
}

TEST_F(EmbeddedResourcesTest, DialogAndMenuPicturesArePlainBitmaps) {
  const struct {
    const char* type;
    int id, width, height, bits;
  } cases[] = {{"BITMAP", res::kSpeciesBitmap, 500, 512, 24},
               {"ICON", res::kIconAddFish, 24, 24, 32},
               {"ICON", res::kIconExit, 24, 24, 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const plat::ResourceEntry* entry = plat::Resources::Find(c.type, c.id);
    ASSERT_NE(entry, nullptr);
    BmpImage image;
    ASSERT_TRUE(ParseBmpFile(entry->data, entry->size, image));
    EXPECT_EQ(image.pInfo->biWidth, c.width);
    EXPECT_EQ(image.pInfo->biHeight, c.height);
    EXPECT_EQ(image.pInfo->biBitCount, c.bits);
    if (c.bits == 32) {
      // Icons are see-through around the drawing and solid in it.
      int clear = 0, solid = 0;
      for (int i = 0; i < c.width * c.height; ++i) {
        std::uint8_t a = image.pBits[4 * i + 3];
        clear += a == 0;
        solid += a == 255;
      }
      EXPECT_GT(clear, 50);
      EXPECT_GT(solid, 100);
    }
  }
}

// The frame's icon holds the fish at every size a desktop asks for, each see-through around
// it; a side it does not hold gives the largest, and a damaged file gives what is whole.
TEST_F(EmbeddedResourcesTest, FrameIconHoldsEverySize) {
  const plat::ResourceEntry* entry = plat::Resources::Find("ICON", res::kMainWindowIcon);
  ASSERT_NE(entry, nullptr);
  for (int side : {16, 32, 48, 64, 128, 0, 20}) {
    SCOPED_TRACE(side);
    plat::Bitmap icon;
    ASSERT_TRUE(plat::LoadIconPicture(entry->data, entry->size, side, &icon));
    const int expected = side == 0 || side == 20 ? 128 : side;
    EXPECT_EQ(icon.Width(), expected);
    EXPECT_EQ(icon.Height(), expected);
    EXPECT_TRUE(icon.HasAlpha());
    EXPECT_EQ(icon.PixelAt(0, 0) >> 24, 0u);
    int solid = 0;
    for (int y = 0; y < expected; ++y)
      for (int x = 0; x < expected; ++x) solid += (icon.PixelAt(x, y) >> 24) >= 128;
    EXPECT_GT(solid, expected * expected / 10);
  }
  // Cut short: in the header, in the directory, and in the pixels of the largest picture,
  // which then gives way to the largest whole one.
  for (std::size_t cut : {std::size_t{0}, std::size_t{5}, std::size_t{22}}) {
    plat::Bitmap icon;
    EXPECT_FALSE(plat::LoadIconPicture(entry->data, cut, 128, &icon)) << cut;
    EXPECT_TRUE(icon.IsEmpty());
  }
  plat::Bitmap icon;
  ASSERT_TRUE(plat::LoadIconPicture(entry->data, entry->size - 1, 128, &icon));
  EXPECT_EQ(icon.Width(), 64);
}

}  // namespace
