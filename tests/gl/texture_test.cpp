// The texture loaders against a real GL: sizes, formats and texels of what they upload,
// and imageless textures for missing or damaged files.
#include "assets/texture.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "../support/bmp_builder.h"
#include "../support/temp_home.h"
#include "assets/bmp_reader.h"
#include "offscreen_gl.h"

namespace {

using testbmp::Colour;

// Zeros stand for "no image": GL reports width 0 for a level that was never specified. BoundLevels
// stops on that value, and the damaged-file test takes it as proof that nothing was uploaded.
struct Level {
  GLint width = 0, height = 0, alphaBits = 0;
};

// Reads whichever texture is bound to GL_TEXTURE_2D, so the texture under test must be bound
// first. The alpha size is what GL stores, not what the file held, so a value above 0 tells an
// RGBA texture from an RGB one.
Level BoundLevel(int level) {
  Level l;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &l.width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &l.height);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_ALPHA_SIZE, &l.alphaBits);
  return l;
}

// Level 0 of the bound texture as tightly packed bytes of `format`.
std::vector<std::uint8_t> BoundTexels(GLenum format, int components) {
  // An imageless texture has width 0 and so yields an empty vector. Callers must check the size
  // before they index. `components` has to agree with `format`, because it alone sizes the buffer
  // GL writes into.
  Level l = BoundLevel(0);
  std::vector<std::uint8_t> texels(static_cast<std::size_t>(l.width) * l.height * components);
  // GL's default alignment of 4 pads each row: an RGB row 2 texels wide would take 8 bytes instead
  // of 6 and overrun the buffer. The default is put back afterwards, since it is state of the
  // context.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, texels.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  return texels;
}

// Red follows the column, green the row and blue both, so a swapped channel or shifted row shows:
// Pattern(1, 2) is {4, 12, 10, 4}. The casts wrap at 256, which red first reaches at x = 85; in a
// 64 x 32 picture each column still has its own red and each row its own green.
Colour Pattern(int x, int y) {
  return {static_cast<std::uint8_t>(x * 3 + 1), static_cast<std::uint8_t>(y * 5 + 2),
          static_cast<std::uint8_t>((x ^ y) + 7), static_cast<std::uint8_t>(x * 4 % 256)};
}

// The context is current from the fixture's construction, before the test body calls GL. Its 16 x
// 16 buffer does not limit the pictures, because the tests read texture images back and draw
// nothing.
class TextureTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gl_.ok()); }
  std::string Save(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::string path = home_.Folder("pics") + name;
    WriteBytes(path, bytes);
    return path;
  }
  // LoadTexture with an injected side cap.
  GLuint Load(const std::string& path, int cap) {
    // UploadBmpTexture gets no texture name and works on the bound one, so the name is made and
    // bound here. It is still bound on return, ready for BoundLevel, and the caller deletes it.
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    UploadBmpTexture(path, cap);
    return tex;
  }

  OffscreenGl gl_{16, 16};
  TempHome home_;
};

TEST_F(TextureTest, LoadTextureFitsPicturesToPowersOfTwo) {
  const std::vector<Colour> palette = {{200, 10, 20, 0}, {30, 220, 40, 0}, {50, 60, 230, 0}};
  // Each side is expected to grow to the next power of two and then stop at the cap. So 600 x 300
  // becomes 512 x 512 under 512, as 300 rounds up to 512, and 256 x 256 under 256. A side of 1
  // becomes 2.
  const struct {
    const char* what;
    std::vector<std::uint8_t> file;
    int cap, width, height;
    bool alpha;
  } cases[] = {
      {"64 x 64, 24 bits", testbmp::Make(64, 64, 24, Pattern), 512, 64, 64, false},
      {"100 x 60", testbmp::Make(100, 60, 24, Pattern), 512, 128, 64, false},
      {"600 x 300 under a cap of 256", testbmp::Make(600, 300, 24, Pattern), 256, 256, 256, false},
      {"600 x 300 under the 512 cap", testbmp::Make(600, 300, 24, Pattern), 512, 512, 512, false},
      {"1 x 1 grows to 2 x 2", testbmp::Make(1, 1, 24, Pattern), 512, 2, 2, false},
      {"32 bits keep their alpha", testbmp::Make(8, 4, 32, Pattern), 512, 8, 4, true},
      {"8 bits, palette of 256",
       testbmp::MakeIndexed(16, 16, std::vector<Colour>(256, palette[1]), 0,
                            [](int, int) { return 9; }),
       512, 16, 16, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GLuint tex = Load(Save("p.bmp", c.file), c.cap);
    Level l = BoundLevel(0);
    EXPECT_EQ(l.width, c.width);
    EXPECT_EQ(l.height, c.height);
    EXPECT_EQ(l.alphaBits > 0, c.alpha);
    // GL's default minifying filter needs mipmaps, and a texture with level 0 alone would be
    // incomplete under it and not be applied.
    GLint minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(minFilter, GL_LINEAR);
    glDeleteTextures(1, &tex);
  }
}

TEST_F(TextureTest, PictureAtPowerOfTwoSizeIsUploadedUnchanged) {
  for (int bits : {24, 32}) {
    SCOPED_TRACE(bits);
    const int w = 64, h = 32;
    GLuint tex = Load(Save("p.bmp", testbmp::Make(w, h, bits, Pattern)), 512);
    const int n = bits / 8;
    // Texels are fetched blue first, which is why t[0] is compared with b below.
    std::vector<std::uint8_t> texels = BoundTexels(bits == 32 ? GL_BGRA : GL_BGR, n);
    ASSERT_EQ(texels.size(), static_cast<std::size_t>(w * h * n));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Rows are packed without padding: at 24 bits, texel (3, 2) starts at byte (2 * 64 + 3) *
        // 3 = 393.
        const std::uint8_t* t = &texels[(y * w + x) * n];
        Colour c = Pattern(x, y);
        ASSERT_EQ(t[0], c.b) << x << "," << y;
        ASSERT_EQ(t[1], c.g);
        ASSERT_EQ(t[2], c.r);
        if (n == 4) {
          ASSERT_EQ(t[3], c.a);
        }
      }
    glDeleteTextures(1, &tex);
  }
}

TEST_F(TextureTest, IndexedPictureIsExpandedThroughItsPalette) {
  // biClrUsed 0: a full palette of 256, only the first three of interest; index 3 and up
  // are grey. A picture of 3 entries with index 7 past its palette gets black there.
  std::vector<Colour> full(256, Colour{90, 90, 90, 0});
  full[0] = {200, 10, 20, 0};
  full[1] = {30, 220, 40, 0};
  full[2] = {50, 60, 230, 0};
  // `clrUsed` goes into the file as the stated palette size, and `last` is the colour expected at
  // texel (3, 3), the only one that uses `lastIndex`.
  const struct {
    const char* what;
    std::vector<Colour> palette;
    std::uint32_t clrUsed;
    std::uint8_t lastIndex;
    Colour last;
  } cases[] = {{"full palette", full, 0, 200, {90, 90, 90, 0}},
               {"index past a short palette", {full[0], full[1], full[2]}, 3, 7, {0, 0, 0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::uint8_t last = c.lastIndex;
    // 8 wide, so an index past a short palette would land on pixel bytes, not on zeros.
    const int w = 8, h = 4;
    // Texel (3, 3) would otherwise hold index 6 % 3 = 0. With 4-byte palette entries, index 7 lies
    // at bytes 28 to 31, which is 16 bytes past a palette of 3; the 32 pixel bytes cover that
    // spot, so an unchecked look-up would give a colour other than black.
    auto index = [last](int x, int y) -> std::uint8_t {
      return x == 3 && y == 3 ? last : (x + y) % 3;
    };
    GLuint tex = Load(Save("p.bmp", testbmp::MakeIndexed(w, h, c.palette, c.clrUsed, index)), 512);
    std::vector<std::uint8_t> texels = BoundTexels(GL_RGB, 3);
    ASSERT_EQ(texels.size(), static_cast<std::size_t>(w * h * 3));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Colour want = x == 3 && y == 3 ? c.last : full[(x + y) % 3];
        const std::uint8_t* t = &texels[(y * w + x) * 3];
        EXPECT_EQ(t[0], want.r) << x << "," << y;
        EXPECT_EQ(t[1], want.g);
        EXPECT_EQ(t[2], want.b);
      }
    glDeleteTextures(1, &tex);
  }
}

TEST_F(TextureTest, MipmappedTextureMakesOnlyPureBlackTransparent) {
  // Column 1 is one step away from black, so a test for "nearly black" in the loader would fail
  // here. The alpha of 0 cannot reach the texture through a 24-bit file.
  auto pixel = [](int x, int) -> Colour {
    if (x == 0) return {0, 0, 0, 0};
    if (x == 1) return {0, 0, 1, 0};
    return {120, 130, 140, 0};
  };
  GLuint tex = 0;
  LoadMipmappedTexture(Save("b.bmp", testbmp::Make(8, 4, 24, pixel)), tex);
  GLint bound = 0, minFilter = 0, wrapS = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), tex);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
  EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_NEAREST);
  EXPECT_EQ(wrapS, GL_REPEAT);
  EXPECT_EQ(BoundLevel(0).width, 8);
  // The sides run 8 x 4, 4 x 2, 2 x 1, 1 x 1, so level 3 is the last. The mipmapping filter needs
  // them all for the texture to be complete.
  EXPECT_EQ(BoundLevel(3).width, 1);  // the whole mipmap chain is there
  std::vector<std::uint8_t> texels = BoundTexels(GL_RGBA, 4);
  ASSERT_EQ(texels.size(), 8u * 4 * 4);
  // Channel c of texel x in the first row is at x * 4 + c, so 4 + 2 is the blue of texel 1.
  EXPECT_EQ(texels[3], 0);        // (0, 0, 0)
  EXPECT_EQ(texels[4 + 2], 1);    // (0, 0, 1) keeps its colour ...
  EXPECT_EQ(texels[4 + 3], 255);  // ... and is opaque
  EXPECT_EQ(texels[8 + 0], 120);
  EXPECT_EQ(texels[8 + 3], 255);
}

// Every level of the bound texture, as RGBA bytes, with its internal format.
struct LevelTexels {
  GLint internalFormat = 0;
  Level size;
  std::vector<std::uint8_t> rgba;
  // alphaBits is not compared, since the internal format already settles it.
  bool operator==(const LevelTexels& o) const {
    return internalFormat == o.internalFormat && size.width == o.size.width &&
           size.height == o.size.height && rgba == o.rgba;
  }
};
std::vector<LevelTexels> BoundLevels() {
  std::vector<LevelTexels> levels;
  // Stops at the first level without an image: 1024 x 512 gives 11 levels, 8 x 2 gives 4, and an
  // imageless texture an empty list.
  for (int i = 0;; ++i) {
    LevelTexels l;
    l.size = BoundLevel(i);
    if (l.size.width == 0) break;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, i, GL_TEXTURE_INTERNAL_FORMAT, &l.internalFormat);
    l.rgba.resize(static_cast<std::size_t>(l.size.width) * l.size.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, i, GL_RGBA, GL_UNSIGNED_BYTE, l.rgba.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    levels.push_back(std::move(l));
  }
  return levels;
}

// Every value from 0 to 255 in every channel, with neighbours far apart, so that each sum of
// four (or two) and its rounding shows.
Colour Noise(int x, int y) {
  // Unsigned arithmetic wraps without undefined behaviour, and the products are taken before the
  // exclusive or. Noise(1, 0) is {54, 239, 198} and Noise(0, 1) is {198, 19, 0}. Noise(0, 0) is
  // pure black, which brings a transparent texel into the averages.
  const unsigned v = static_cast<unsigned>(x) * 2654435761u ^ static_cast<unsigned>(y) * 40503u;
  return {static_cast<std::uint8_t>(v >> 3), static_cast<std::uint8_t>(v >> 11),
          static_cast<std::uint8_t>(v >> 19), 0};
}

// The levels the mipmapped loader builds itself are gluBuild2DMipmaps's, texel for texel, at
// every level of every shape of power-of-two sides (the backdrop's 1024 x 512, square, wide,
// tall, one row, one column, one texel), and a picture of other sides is what
// gluBuild2DMipmaps makes of it. The texture's state ends the same either way.
TEST_F(TextureTest, MipmapLevelsAreGluBuild2DMipmapsOwn) {
  const struct {
    int width, height;
  } sizes[] = {{1024, 512}, {64, 64}, {8, 2}, {2, 8}, {16, 1}, {1, 16}, {1, 1}, {6, 4}, {100, 37}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const std::vector<std::uint8_t> bmp = testbmp::Make(size.width, size.height, 24, Noise);
    GLuint ours = 0;
    LoadMipmappedTextureFromMemory(bmp.data(), bmp.size(), ours);
    // All readings of our texture must come before the second one is bound, because the queries
    // follow the binding.
    const std::vector<LevelTexels> built = BoundLevels();
    GLint minFilter = 0, wrapT = 0, unpackAlignment = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);

    GLuint theirs = 0;
    glGenTextures(1, &theirs);
    glBindTexture(GL_TEXTURE_2D, theirs);
    BmpInfoHeader header;
    std::vector<std::uint8_t> rgba = RgbToRgba(ParseBmpRgb(bmp.data(), bmp.size(), header));
    // Must come before the resize, which would turn an empty result into a buffer holding only the
    // slack, too short for the picture.
    ASSERT_FALSE(rgba.empty());
    // gluBuild2DMipmaps gets a pointer and no length, so the extra rows must already be there: 6 x
    // 4 has 96 bytes of picture and 48 of slack.
    rgba.resize(rgba.size() + 2 * 4 * size.width, 0);  // the scaler's slack rows
    gluBuild2DMipmaps(GL_TEXTURE_2D, 4, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE,
                      rgba.data());
    const std::vector<LevelTexels> glu = BoundLevels();

    // Two empty lists would compare as equal and pass.
    ASSERT_FALSE(glu.empty());
    EXPECT_EQ(built.size(), glu.size());
    for (std::size_t i = 0; i < std::min(built.size(), glu.size()); ++i)
      EXPECT_TRUE(built[i] == glu[i]) << "level " << i;
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(wrapT, GL_REPEAT);
    EXPECT_EQ(unpackAlignment, 4);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteTextures(1, &ours);
    glDeleteTextures(1, &theirs);
  }
}

TEST_F(TextureTest, MissingOrDamagedFilesGiveImagelessTextures) {
  // Half the file still holds whole headers, so the damage only shows when the pixel data is
  // measured against them.
  std::vector<std::uint8_t> truncated = testbmp::Make(64, 64, 24, Pattern);
  truncated.resize(truncated.size() / 2);
  const struct {
    const char* what;
    std::string path;
  } cases[] = {{"missing", home_.Root() + "/no/such.bmp"},
               {"shorter than 15 bytes", Save("short.bmp", {'B', 'M', 1, 2, 3})},
               {"pixel data cut short", Save("cut.bmp", truncated)}};
  using Loader = std::function<void(const std::string&, unsigned int&)>;
  const Loader loaders[] = {LoadTexture, LoadMipmappedTexture};
  for (const auto& c : cases) {
    for (const Loader& load : loaders) {
      SCOPED_TRACE(c.what);
      unsigned int tex = 0;
      load(c.path, tex);
      EXPECT_NE(tex, 0u);
      // A generated name becomes a texture only once it is bound, so this also shows that the
      // failed load bound it.
      EXPECT_TRUE(glIsTexture(tex));
      EXPECT_EQ(BoundLevel(0).width, 0);
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
  }
}

// The format lets an uncompressed picture leave its pixel data size unstated (0); both loaders
// then take the same picture as when it is stated.
TEST_F(TextureTest, PictureWithoutStatedImageSizeLoadsAsWithIt) {
  const std::vector<std::uint8_t> stated = testbmp::Make(16, 8, 24, Pattern);
  std::vector<std::uint8_t> noSize = stated;
  testbmp::Put32(noSize, testbmp::kSizeImage, 0);
  const struct {
    const char* what;
    std::function<void(const std::string&, unsigned int&)> load;
  } loaders[] = {{"LoadTexture", LoadTexture}, {"LoadMipmappedTexture", LoadMipmappedTexture}};
  for (const auto& l : loaders) {
    SCOPED_TRACE(l.what);
    GLuint withSize = 0, withoutSize = 0;
    l.load(Save("stated.bmp", stated), withSize);
    // Copied out before the second load changes the binding.
    const std::vector<std::uint8_t> expected = BoundTexels(GL_RGBA, 4);
    l.load(Save("nosize.bmp", noSize), withoutSize);
    EXPECT_NE(withoutSize, withSize);
    EXPECT_EQ(BoundLevel(0).width, 16);
    EXPECT_EQ(BoundLevel(0).height, 8);
    // Keeps two imageless textures, both read as empty, from passing as equal.
    ASSERT_EQ(expected.size(), 16u * 8 * 4);
    EXPECT_EQ(BoundTexels(GL_RGBA, 4), expected);
  }
}

}  // namespace
