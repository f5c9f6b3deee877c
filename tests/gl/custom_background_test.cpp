// The background picture list on a real GL: the user's pictures become textures, and every
// picture that cannot be taken (missing, damaged, too large, beyond the tenth, an index without
// a key) is reported once, in a message box for the first ten reports and on standard error
// after them, whatever the file holds.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../support/temp_home.h"
#include "assets/picture_decoder.h"
#include "dialogs/custom_background_dlg.h"
#include "dialogs/indexed_list.h"
#include "dialogs/picture_texture.h"
#include "offscreen_gl.h"
#include "platform/toolkit/window.h"
#include "settings/settings.h"

namespace {

// One recorded call to the message box, kept so a test can check who owned it, what it said and in
// which order it came.
struct Box {
  plat::Window* owner;
  std::string text, caption;
};
// A global, because RecordBox is a plain function with no fixture to reach. It outlives each test,
// so SetUp empties it, and a test that counts boxes per picture must clear it itself.
std::vector<Box> g_boxes;

// Passed to the dialog in place of a real message box: it records the call and returns at once, so
// no test waits for a click.
int RecordBox(plat::Window* owner, const std::string& text, const std::string& caption) {
  g_boxes.push_back({owner, text, caption});
  return 1;
}

// Stores v with the most significant byte first, the order PNG uses: the shifts are 24, 16, 8 and
// 0, so 0x0102 becomes 00 00 01 02. The four bytes from `at` must already exist, as the vector is
// not grown.
void Put32Be(std::vector<unsigned char>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// The CRC-32 that PNG chunks carry, worked out bit by bit from the low end, starting from all ones
// and inverted at the end.
uint32_t Crc32(const unsigned char* p, size_t n) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the polynomial
    // is applied only when the bit shifted out was 1.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

class CustomBackground : public ::testing::Test {
 protected:
  // A fatal failure here makes the test body be skipped, so no test runs its GL calls without a
  // context.
  void SetUp() override {
    ASSERT_TRUE(gl_.ok());
    g_boxes.clear();
    dir_ = home_.Folder("pictures");
  }

  // A w x h picture with `channels` channels in the format the name's extension says.
  std::string Picture(const std::string& name, int w = 24, int h = 16, int channels = 3) {
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * channels);
    // A repeating but uneven pattern with values from 0 to 250: index 6 gives 222, index 7 gives
    // 259 % 251 = 8.
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>(i * 37 % 251);
    const std::string path = dir_ + name;
    // An extension other than the three below writes no file, yet the path is still returned.
    const std::string ext = name.substr(name.rfind('.') + 1);
    if (ext == "png") stbi_write_png(path.c_str(), w, h, channels, px.data(), w * channels);
    if (ext == "jpg") stbi_write_jpg(path.c_str(), w, h, channels, px.data(), 90);
    if (ext == "bmp") stbi_write_bmp(path.c_str(), w, h, channels, px.data());
    return path;
  }
  // Writes the bytes exactly as given, replacing a file of the same name, and returns its full
  // path for the list.
  std::string Bytes(const std::string& name, const std::vector<unsigned char>& bytes) {
    WriteBytes(dir_ + name, bytes);
    return dir_ + name;
  }
  // A valid PNG whose header claims w x h (its check sum recomputed).
  std::string PngClaiming(const std::string& name, uint32_t w, uint32_t h) {
    // The name must end in .png, or Picture writes nothing to read back.
    std::vector<unsigned char> png = ReadBytes(Picture(name, 4, 4));
    Put32Be(png, 16, w);
    Put32Be(png, 20, h);
    // The header chunk has its type at byte 12, width at 16, height at 20 and check sum at 29. The
    // sum covers 17 bytes, 4 of type and 13 of data, so it must be computed after both sizes are
    // in place. With a wrong sum the file could be refused for that and not for its size.
    Put32Be(png, 29, Crc32(&png[12], 17));
    return Bytes(name, png);
  }
  // Replaces the whole settings file. A non-empty count is written in place of the real number of
  // paths, so a test can claim more entries than there are keys.
  void WriteList(const std::vector<std::string>& paths, const std::string& count = "") {
    std::string text =
        "[Custom Images]\nImageSum=" + (count.empty() ? std::to_string(paths.size()) : count) +
        "\n";
    for (size_t i = 0; i < paths.size(); ++i)
      text += "ImageList" + std::to_string(i) + "=" + paths[i] + "\n";
    WriteBytes(SettingsFilePath(), std::vector<unsigned char>(text.begin(), text.end()));
  }
  // Leaves the texture bound. An error raised by an earlier GL call also makes this false, since
  // glGetError reports whatever is still pending.
  static bool IsPictureTexture(unsigned int texture) {
    if (texture == 0 || !glIsTexture(texture)) return false;
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    return w > 0 && h > 0 && glGetError() == GL_NO_ERROR;
  }

  // Members are destroyed in reverse order, so the GL context goes before the home folder. A
  // dialog local to a test body is gone before either.
  TempHome home_;
  OffscreenGl gl_{64, 64};
  std::string dir_;
};

TEST_F(CustomBackground, LoadablePicturesBecomeTexturesWithoutABox) {
  WriteList({Picture("a.png", 24, 16, 4), Picture("b.jpg", 30, 20, 3), Picture("c.bmp", 8, 8, 3)});
  CCustomBackgroundDlg dlg(RecordBox);
  dlg.Create(nullptr);
  EXPECT_TRUE(g_boxes.empty());
  ASSERT_EQ(dlg.m_nImageCount, 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(IsPictureTexture(dlg.m_texImages[i])) << i;
  for (int i = 3; i < CCustomBackgroundDlg::kMaxImages; ++i) EXPECT_EQ(dlg.m_texImages[i], 0u);
  // Mipmapped: the sides grow to powers of two and the chain goes down to 1 x 1.
  glBindTexture(GL_TEXTURE_2D, dlg.m_texImages[1]);
  GLint w = 0, h = 0, last = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  // The picture is 30 x 20, so both sides grow to 32. The levels are then 32, 16, 8, 4, 2 and 1,
  // which puts the 1 x 1 image at level 5.
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 5, GL_TEXTURE_WIDTH, &last);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 32);
  EXPECT_EQ(last, 1);
  // Where the driver has S3TC, SOIL keeps the picture compressed; elsewhere it uploads it
  // as it is.
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  // Starts at -1 so that a query that sets nothing fails against both possible answers.
  GLint compressed = -1;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED, &compressed);
  EXPECT_EQ(compressed, strstr(extensions, "GL_EXT_texture_compression_s3tc") ? 1 : 0);
}

TEST_F(CustomBackground, EveryKindOfPictureLoads) {
  // Grey, grey with alpha, RGB and RGBA, in each container.
  std::vector<std::string> paths;
  for (const char* ext : {"png", "bmp", "jpg"}) {
    for (int channels = 1; channels <= 4; ++channels) {
      // JPEG has no alpha channel, so only grey and RGB are written. That makes 4 + 4 + 2 = 10
      // pictures, just what the list can hold; one more would bring up a box.
      if (std::string(ext) == "jpg" && (channels == 2 || channels == 4)) continue;
      paths.push_back(Picture(std::to_string(channels) + "." + ext, 17, 9, channels));
    }
  }
  ASSERT_LE(paths.size(), 10u);
  WriteList(paths);
  CCustomBackgroundDlg dlg(RecordBox);
  dlg.Create(nullptr);
  // The message is evaluated only when the check fails, and then there is a first box to read.
  EXPECT_TRUE(g_boxes.empty()) << g_boxes[0].text;
  EXPECT_EQ(dlg.m_nImageCount, static_cast<int>(paths.size()));
}

TEST_F(CustomBackground, UnreadableSecondPictureIsReportedByItsPath) {
  plat::Window top, view;
  ASSERT_TRUE(top.Create("top", 0, plat::Rect{0, 0, 100, 100}, nullptr, 0));
  // The dialog is given the child window, while the box is expected to belong to the top-level
  // window above it.
  ASSERT_TRUE(view.Create("view", plat::kStyleChild, plat::Rect{0, 0, 100, 100}, &top, 7));
  const std::string broken = dir_ + "no such picture.png";
  WriteList({Picture("a.png"), broken, Picture("c.jpg")});
  CCustomBackgroundDlg dlg(RecordBox);
  dlg.Create(&view);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].text, "(" + broken + ")image loading error.");
  EXPECT_EQ(g_boxes[0].owner, &top);
  EXPECT_EQ(g_boxes[0].caption, "QuillfinScr");
  EXPECT_EQ(dlg.m_nImageCount, 2);
  EXPECT_TRUE(IsPictureTexture(dlg.m_texImages[0]));
  // The failed entry leaves no gap: the third picture takes slot 1 and slot 2 stays empty.
  EXPECT_TRUE(IsPictureTexture(dlg.m_texImages[1]));
  EXPECT_EQ(dlg.m_texImages[2], 0u);
}

TEST_F(CustomBackground, PicturesBeyondTheTenthAreReportedOnceEach) {
  std::vector<std::string> paths;
  for (int i = 0; i < 12; ++i) paths.push_back(Picture("p" + std::to_string(i) + ".png", 4, 4));
  WriteList(paths);
  CCustomBackgroundDlg dlg(RecordBox);
  dlg.Create(nullptr);
  // Twelve valid pictures: ten fill the slots, and the last two get one box each.
  ASSERT_EQ(g_boxes.size(), 2u);
  for (const Box& box : g_boxes) EXPECT_EQ(box.text, "The maximum number of background is: 10");
  EXPECT_EQ(dlg.m_nImageCount, 10);
  for (unsigned int texture : dlg.m_texImages) EXPECT_TRUE(IsPictureTexture(texture));
}

TEST_F(CustomBackground, DamagedAndUnsuitableFilesAreReportedNeverLoaded) {
  const std::vector<unsigned char> png = ReadBytes(Picture("good.png", 40, 40));
  const std::vector<unsigned char> jpg = ReadBytes(Picture("good.jpg", 40, 40));
  const std::vector<unsigned char> bmp = ReadBytes(Picture("good.bmp", 40, 40));
  std::vector<unsigned char> flippedSignature = png;
  // Only the eight signature bytes change, so everything after them is still a sound PNG.
  for (int i = 0; i < 8; ++i) flippedSignature[i] ^= 0xFF;
  std::vector<unsigned char> hugeBmp = bmp;  // 30000 x 30000 claimed, 40 x 40 present
  for (int i = 0; i < 2; ++i) {
    // A BMP holds its width at byte 18 and its height at 22, low byte first: 30 75 reads as
    // 0x7530, which is 30000. The two upper bytes of each are already zero for a side of 40.
    hugeBmp[18 + i * 4] = 0x30;
    hugeBmp[19 + i * 4] = 0x75;
  }
  // Opening a FIFO for plain reading waits until a writer appears, and none ever does here, so a
  // loader that simply opened it would hang the test.
  mkfifo((dir_ + "fifo.png").c_str(), 0600);
  mkdir((dir_ + "folder.png").c_str(), 0700);
  const std::vector<std::string> bad = {
      Bytes("truncated.png", std::vector<unsigned char>(png.begin(), png.begin() + png.size() / 2)),
      Bytes("truncated.jpg", std::vector<unsigned char>(jpg.begin(), jpg.begin() + 20)),
      Bytes("flipped.png", flippedSignature),
      Bytes("huge.bmp", hugeBmp),
      PngClaiming("wide.png", kMaxPictureSide + 1, 2),
      PngClaiming("many.png", 8000, 8000),
      PngClaiming("absurd.png", 0x7FFFFFFF, 0x7FFFFFFF),
      Bytes("text.jpg", {'h', 'e', 'l', 'l', 'o', '\n'}),
      // A progressive JPEG whose Huffman codes send the decoder far outside its tables.
      std::string(QF_TEST_DATA_DIR) + "/../../fuzz/seeds/picture/progressive_huffman_overrun.jpg",
      Bytes("empty.png", {}),
      dir_ + "fifo.png",
      "",
      dir_ + "folder.png",
  };
  WriteList(bad);
  CCustomBackgroundDlg dlg(RecordBox);
  // Captured only around Create, so the text compared below is what loading the list wrote.
  testing::internal::CaptureStderr();
  dlg.Create(nullptr);
  const std::string written = testing::internal::GetCapturedStderr();
  // Ten in boxes, the rest on standard error.
  ASSERT_GT(bad.size(), size_t{CCustomBackgroundDlg::kMaxBoxes});
  ASSERT_EQ(g_boxes.size(), size_t{CCustomBackgroundDlg::kMaxBoxes});
  std::string rest;
  // Reports must come in list order. Of the thirteen entries, the first ten go to boxes, and the
  // FIFO, the empty name and the folder go to standard error.
  for (size_t i = 0; i < bad.size(); ++i) {
    const std::string text = "(" + bad[i] + ")image loading error.";
    if (i < g_boxes.size()) {
      EXPECT_EQ(g_boxes[i].text, text);
    } else {
      rest += "quillfin: " + text + "\n";
    }
  }
  EXPECT_EQ(written, rest);
  EXPECT_EQ(dlg.m_nImageCount, 0);
  for (unsigned int texture : dlg.m_texImages) EXPECT_EQ(texture, 0u);

  // Bytes flipped all through the picture data: a texture or a box, nothing else.
  for (const std::vector<unsigned char>* good : {&png, &jpg, &bmp}) {
    std::vector<unsigned char> noisy = *good;
    // The first quarter is kept, so the headers mostly survive and the damage reaches the decoder;
    // after that every third byte is changed.
    for (size_t i = good->size() / 4; i < good->size(); i += 3) noisy[i] ^= 0xA5;
    g_boxes.clear();
    CCustomBackgroundDlg one(RecordBox);
    // The name has no extension, so the format can only be told from the content. AddImage is
    // called directly, with no list involved.
    one.AddImage(Bytes("noisy", noisy));
    // Exactly one outcome per file: a sum of 0 would be a silent failure, 2 a picture both loaded
    // and reported.
    EXPECT_EQ(g_boxes.size() + one.m_nImageCount, 1u);
  }
}

TEST_F(CustomBackground, EveryIndexBelowTheCountIsAnEntryAndAMissingKeyAnEmptyName) {
  // Keys 0 to 2 of four: the fourth entry has an empty name, which cannot be loaded.
  WriteList({Picture("a.png"), Picture("b.png"), Picture("c.png")}, "4");
  CCustomBackgroundDlg dlg(RecordBox);
  dlg.Create(nullptr);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].text, "()image loading error.");
  EXPECT_EQ(dlg.m_nImageCount, 3);
}

TEST_F(CustomBackground, AHugeCountShowsTenBoxesAndWritesTheRestDown) {
  // Two real pictures and a count of two thousand million: the list is bounded, and of the
  // entries without a key only the first ten get a box.
  WriteList({Picture("a.png"), Picture("b.png")}, "2000000000");
  CCustomBackgroundDlg dlg(RecordBox);
  testing::internal::CaptureStderr();
  dlg.Create(nullptr);
  const std::string written = testing::internal::GetCapturedStderr();
  EXPECT_EQ(dlg.m_nImageCount, 2);
  ASSERT_EQ(g_boxes.size(), size_t{CCustomBackgroundDlg::kMaxBoxes});
  for (const Box& box : g_boxes) EXPECT_EQ(box.text, "()image loading error.");
  std::string rest;
  // Entries 0 and 1 load and 2 to 11 get the boxes, so standard error starts at entry 12 and ends
  // where the list is cut off.
  for (int i = 2 + CCustomBackgroundDlg::kMaxBoxes; i < kMaxListEntries; ++i)
    rest += "quillfin: ()image loading error.\n";
  EXPECT_EQ(written, rest);
}

TEST_F(CustomBackground, NoCountOrNoSectionLoadsNothing) {
  // An empty file, a count of zero although a key is present, a negative count and one that is not
  // a number.
  for (const char* text : {"", "[Custom Images]\nImageSum=0\nImageList0=/x.png\n",
                           "[Custom Images]\nImageSum=-3\n", "[Custom Images]\nImageSum=abc\n"}) {
    WriteBytes(SettingsFilePath(), std::vector<unsigned char>(text, text + strlen(text)));
    CCustomBackgroundDlg none(RecordBox);
    none.Create(nullptr);
    // The boxes are not cleared between rounds, so one from any round fails this check.
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ(none.m_nImageCount, 0);
  }
}

TEST_F(CustomBackground, NoCurrentContextMeansNoTextureAndNoCrash) {
  DecodedPicture picture;
  // Decoding comes first and is checked by itself, so the 0 below can only come from creating the
  // texture.
  ASSERT_TRUE(DecodePictureFile(Picture("a.png"), picture));
  EXPECT_EQ(picture.width, 24);
  EXPECT_EQ(picture.height, 16);
  EXPECT_EQ(picture.channels, 3);
  // Passing a null context releases the current one, so the GL calls after this have nothing to
  // act on.
  OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
  EXPECT_EQ(CreatePictureTexture(picture, CCustomBackgroundDlg::kTextureFlags), 0u);
}

}  // namespace
