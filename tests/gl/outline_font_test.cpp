// The extruded outline font and the help text drawn with it, read back as pixels.
#include "platform/gl/outline_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../support/temp_home.h"
#include "offscreen_gl.h"
#include "scene/help_text.h"
#include "scene_view.h"

namespace {

// Pixels brighter than half in every channel.
int WhitePixels(OffscreenGl& gl, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const auto p = gl.Pixel(x, y);
      n += p[0] > 128 && p[1] > 128 && p[2] > 128;
    }
  return n;
}

// One frame of help text as the scene has it: the step, then the drawing when it says so.
void StepAndDrawHelp(unsigned char& showHelp, int& helpFrames) {
  if (StepHelpFrames(showHelp, helpFrames)) DrawHelpText();
}

class HelpText : public ::testing::Test {
 protected:
  static constexpr int kW = 1024, kH = 768;
  OffscreenGl gl_{kW, kH};
  void SetUp() override {
    ASSERT_TRUE(gl_.ok());
    const auto start = std::chrono::steady_clock::now();
    CreateOutlineFont();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("creating the outline font took %.1f ms\n", ms);
    ASSERT_NE(g_nFontBase, 0u);
  }
  void TearDown() override { glFinish(); }
};

TEST_F(HelpText, FourLinesOfWhiteTextInTheScene) {
  SetUpSceneView(kW, kH);
  glColor3ub(255, 255, 255);
  int helpFrames = 0;
  unsigned char showHelp = 1;
  StepAndDrawHelp(showHelp, helpFrames);
  gl_.SavePng("help_text");
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << "texturing restored";
  const int white = WhitePixels(gl_, 0, 0, kW, kH);
  EXPECT_GT(white, 5000);
  // Nothing outside the block of lines, which starts left of the centre and runs right.
  EXPECT_EQ(WhitePixels(gl_, 0, 0, kW / 3, kH), 0);
  EXPECT_EQ(WhitePixels(gl_, 0, 0, kW, kH / 3), 0);
  EXPECT_EQ(WhitePixels(gl_, 0, 2 * kH / 3, kW, kH), 0);

  // Expired: nothing drawn.
  helpFrames = 200;
  SetUpSceneView(kW, kH);
  StepAndDrawHelp(showHelp, helpFrames);
  EXPECT_EQ(showHelp, 0);
  EXPECT_EQ(WhitePixels(gl_, 0, 0, kW, kH), 0);
}

// A frame in parts draws only some glyphs of a line and moves the pen past the others by their
// advance: every glyph must land where the whole line puts it, bit for bit. The even glyphs, then
// the odd ones over them, give the very pixels of the whole text.
TEST_F(HelpText, GlyphsDrawnApartLandWhereTheWholeLineDrawsThem) {
  auto draw = [&](const HelpTextGlyphs& a, const HelpTextGlyphs* b) {
    SetUpSceneView(kW, kH);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3ub(255, 255, 255);
    DrawHelpText(a);
    if (b != nullptr) DrawHelpText(*b);
    std::vector<unsigned char> rgb(static_cast<std::size_t>(kW) * kH * 3);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kW, kH, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
  };
  const std::vector<unsigned char> whole = draw(kAllHelpGlyphs, nullptr);
  const HelpTextGlyphs even = {
      {0x5555555555555555ull, 0x5555555555555555ull, 0x5555555555555555ull, 0x5555555555555555ull}};
  const HelpTextGlyphs odd = {{~even.line[0], ~even.line[1], ~even.line[2], ~even.line[3]}};
  const std::vector<unsigned char> apart = draw(even, &odd);
  EXPECT_TRUE(apart == whole);
  // Half the glyphs alone draw about half the ink, and none of it where the whole text has none.
  const std::vector<unsigned char> half = draw(even, nullptr);
  long inkWhole = 0, inkHalf = 0, stray = 0;
  for (std::size_t i = 0; i < whole.size(); i += 3) {
    inkWhole += whole[i] > 128;
    inkHalf += half[i] > 128;
    stray += half[i] > 128 && whole[i] <= 128;
  }
  EXPECT_GT(inkHalf, inkWhole / 4);
  EXPECT_LT(inkHalf, inkWhole * 3 / 4);
  EXPECT_EQ(stray, 0);
}

// How far the code's own list moves the pen, from the identity.
float ListAdvance(unsigned char c) {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glCallList(g_nFontBase + c);
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  return m[12];
}

TEST_F(HelpText, CompilesTheCodesItsLinesUseAndOthersWhenATextNeedsThem) {
  // 'F' opens the title; no line holds a 'Z' or an e acute, whose lists stay empty until a
  // text draws them.
  EXPECT_NEAR(ListAdvance('F'), g_GlyphMetrics['F'].advanceX, 1e-5f);
  const unsigned char others[] = {'Z', 0xE9};
  float advance = 0.0f;
  for (unsigned char c : others) {
    EXPECT_EQ(ListAdvance(c), 0.0f) << int(c);
    EXPECT_GT(g_GlyphMetrics[c].advanceX, 0.0f) << "measured all the same: " << int(c);
    advance += g_GlyphMetrics[c].advanceX;
  }
  glLoadIdentity();
  PrintOutline("Z\xE9");
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  EXPECT_NEAR(m[12], advance, 1e-5f) << "each glyph moved the pen by its advance";
  for (unsigned char c : others)
    EXPECT_NEAR(ListAdvance(c), g_GlyphMetrics[c].advanceX, 1e-5f) << int(c);

  // Deleted and created again, as in a new context: the lines' codes only.
  DeleteOutlineFont();
  CreateOutlineFont();
  EXPECT_NEAR(ListAdvance('F'), g_GlyphMetrics['F'].advanceX, 1e-5f);
  EXPECT_EQ(ListAdvance('Z'), 0.0f);
  BuildGlyphLists("Z");
  EXPECT_NEAR(ListAdvance('Z'), g_GlyphMetrics['Z'].advanceX, 1e-5f);
}

TEST_F(HelpText, ExtrudedGlyphsSeenFromAnAngle) {
  // A dimmer light than the scene's, so that faces and walls shade apart.
  SetUpSceneView(kW, kH);
  const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f}, diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  glLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
  glEnable(GL_LIGHTING);
  glColor3ub(255, 255, 255);
  // Close up and turned about the first line's middle.
  glTranslatef(0.0f, 0.0f, -30.0f);
  glRotatef(30.0f, 0.0f, 1.0f, 0.0f);
  glRotatef(25.0f, 1.0f, 0.0f, 0.0f);
  glTranslatef(-5.0f, -1.0f, 60.0f);
  glEnable(GL_NORMALIZE);
  int helpFrames = 0;
  unsigned char showHelp = 1;
  StepAndDrawHelp(showHelp, helpFrames);
  gl_.SavePng("help_text_angled");
  // A picture to look at; the walls' depth is measured in the side view of one glyph.
  int bright = 0, grey = 0;
  for (int y = 0; y < kH; y += 2)
    for (int x = 0; x < kW; x += 2) {
      const int v = gl_.Pixel(x, y)[0];
      bright += v > 200;
      grey += v > 48 && v < 176;
    }
  std::printf("angled text: %d bright and %d grey samples\n", bright, grey);
  EXPECT_GT(bright, 2000) << "front faces turned toward the light";
  EXPECT_GT(grey, bright / 10) << "walls and back faces in shade";
}

}  // namespace

namespace {

// One glyph at 400 pixels per em, its pen position at pixel (50, 100).
constexpr int kGlyphPx = 400, kPenX = 50, kPenY = 100, kSize = 512;

void GlyphView() {
  glViewport(0, 0, kSize, kSize);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, kSize, 0, kSize, -1000, 1000);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(kPenX, kPenY, 0);
  glScalef(kGlyphPx, kGlyphPx, kGlyphPx);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glColor3ub(255, 255, 255);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

class Glyphs : public ::testing::Test {
 protected:
  OffscreenGl gl_{kSize, kSize};
  void SetUp() override {
    ASSERT_TRUE(gl_.ok());
    CreateOutlineFont();
    // Every code, for the cases that call the lists themselves.
    std::string codes;
    for (int c = 1; c < 256; ++c) codes += static_cast<char>(c);
    BuildGlyphLists(codes.c_str());
  }
  void TearDown() override { glFinish(); }
  // Whether the pixel at a point of the glyph's ink box (fractions from its bottom-left) is lit.
  bool InkAt(unsigned char c, float fx, float fy) {
    const plat::GlyphMetrics& m = g_GlyphMetrics[c];
    const float x = m.originX + fx * m.blackBoxX, y = m.originY - m.blackBoxY + fy * m.blackBoxY;
    const auto p =
        gl_.Pixel(kPenX + static_cast<int>(x * kGlyphPx), kPenY + static_cast<int>(y * kGlyphPx));
    return p[0] > 128;
  }
};

// The x translation the model-view matrix has picked up.
float PenX() {
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  return m[12];
}

TEST_F(Glyphs, FilledWithHolesWhereLettersHaveThem) {
  struct Probe {
    unsigned char c;
    float fx, fy;
    bool ink;
  };
  const Probe probes[] = {
      {'o', 0.5f, 0.5f, false},  {'o', 0.08f, 0.5f, true},  {'o', 0.5f, 0.05f, true},
      {'A', 0.5f, 0.5f, false},  {'A', 0.5f, 0.28f, true},  {'A', 0.5f, 0.05f, false},
      {'A', 0.05f, 0.05f, true}, {'B', 0.45f, 0.7f, false}, {'B', 0.5f, 0.3f, false},
      {'B', 0.1f, 0.5f, true},   {'B', 0.5f, 0.55f, true},  {'B', 0.5f, 0.95f, true},
  };
  unsigned char drawn = 0;
  for (const Probe& p : probes) {
    if (p.c != drawn) {
      GlyphView();
      glCallList(g_nFontBase + p.c);
      gl_.SavePng(std::string("glyph_") + char(p.c));
      drawn = p.c;
    }
    EXPECT_EQ(InkAt(p.c, p.fx, p.fy), p.ink) << p.c << " at " << p.fx << "," << p.fy;
  }
}

TEST_F(Glyphs, EmHeightAdvanceAndExtrusion) {
  const plat::GlyphMetrics& h = g_GlyphMetrics['H'];
  EXPECT_GT(h.blackBoxY, 0.6f) << "a capital is most of an em";
  EXPECT_LT(h.blackBoxY, 0.8f);
  EXPECT_GT(h.advanceX, 0.5f);
  EXPECT_LT(h.advanceX, 1.0f);

  // Front view: the ink is as tall as the metrics say, and the list moves the pen on.
  GlyphView();
  const float before = PenX();
  glCallList(g_nFontBase + 'H');
  EXPECT_NEAR((PenX() - before) / kGlyphPx, h.advanceX, 1e-5f);
  int rows = 0;
  const int column = kPenX + static_cast<int>((h.originX + 0.05f * h.blackBoxX) * kGlyphPx);
  for (int y = 0; y < kSize; ++y) rows += gl_.Pixel(column, y)[0] > 128;
  EXPECT_NEAR(rows, h.blackBoxY * kGlyphPx, 2.0);

  // Side view (turned a quarter about y, -z becomes x): the walls span the 0.2 extrusion
  // behind the front face at z = 0.
  GlyphView();
  glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
  glCallList(g_nFontBase + 'H');
  gl_.SavePng("glyph_H_side");
  int first = kSize, last = -1;
  const int row = kPenY + static_cast<int>(0.5f * h.blackBoxY * kGlyphPx);
  for (int x = 0; x < kSize; ++x)
    if (gl_.Pixel(x, row)[0] > 128) {
      first = std::min(first, x);
      last = std::max(last, x);
    }
  EXPECT_NEAR(last + 1 - first, 0.2 * kGlyphPx, 2.0);
  EXPECT_NEAR(first, kPenX, 2.0) << "front face at z = 0, depth toward -z";
}

TEST_F(Glyphs, EveryFaceWindsCounterClockwiseAndFacesOutward) {
  // Lit by a headlight, with back faces culled, the glyph must look the same from the
  // front, from behind and from either side as it does without culling: a face wound the
  // wrong way vanishes, and a wall whose normal points inward shows dark.
  const GLfloat headlight[4] = {0.0f, 0.0f, 1.0f, 0.0f}, none[4] = {0, 0, 0, 1},
                full[4] = {1, 1, 1, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
  const float turns[] = {0.0f, 180.0f, 90.0f, -90.0f};
  for (float turn : turns) {
    int lit[2] = {};
    for (int cull = 0; cull < 2; ++cull) {
      GlyphView();
      glPushMatrix();
      glLoadIdentity();
      glLightfv(GL_LIGHT0, GL_POSITION, headlight);
      glPopMatrix();
      glLightfv(GL_LIGHT0, GL_AMBIENT, none);
      glLightfv(GL_LIGHT0, GL_DIFFUSE, full);
      glEnable(GL_LIGHT0);
      glEnable(GL_LIGHTING);
      glEnable(GL_COLOR_MATERIAL);
      glEnable(GL_NORMALIZE);
      glEnable(GL_DEPTH_TEST);
      glTranslatef(0.5f, 0.0f, 0.0f);
      glRotatef(turn, 0.0f, 1.0f, 0.0f);
      glTranslatef(-0.3f, 0.0f, 0.1f);
      if (cull) glEnable(GL_CULL_FACE);
      glCallList(g_nFontBase + 'o');
      glDisable(GL_CULL_FACE);
      glDisable(GL_LIGHTING);
      glDisable(GL_DEPTH_TEST);
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) lit[cull] += gl_.Pixel(x, y)[0] > 64;
    }
    EXPECT_GT(lit[0], 1000) << "turned " << turn;
    EXPECT_NEAR(lit[1], lit[0], lit[0] / 100) << "turned " << turn;
  }
}

TEST_F(Glyphs, CodesWithoutGlyphsAreEmptyAndLatin1HasItsLetters) {
  const struct {
    unsigned char c;
    bool ink, advances;
  } cases[] = {
      {1, false, false},  {255, false, false}, {' ', false, true},
      {0xE9, true, true}, {0xC5, true, true},  {'x', true, true},
  };
  for (const auto& c : cases) {
    GlyphView();
    const float before = PenX();
    glCallList(g_nFontBase + c.c);
    const float advance = (PenX() - before) / kGlyphPx;
    EXPECT_EQ(advance > 0.0f, c.advances) << int(c.c);
    EXPECT_NEAR(advance, g_GlyphMetrics[c.c].advanceX, 1e-5f) << int(c.c);
    EXPECT_EQ(WhitePixels(gl_, 0, 0, kSize, kSize) > 1000, c.ink) << int(c.c);
  }
}

TEST_F(Glyphs, PrintOutlineDrawsItsTextAndKeepsTheListBase) {
  const float adv = g_GlyphMetrics['x'].advanceX;
  const std::string longText(300, 'x');
  const struct {
    const char* name;
    std::string text;
    float advance;
  } cases[] = {
      {"empty", "", 0.0f},
      {"a percent sign is text", "%d%%",
       3 * g_GlyphMetrics['%'].advanceX + g_GlyphMetrics['d'].advanceX},
      {"cut to 255 characters", longText, 255 * adv},
  };
  for (const auto& c : cases) {
    GlyphView();
    glScalef(0.01f, 0.01f, 0.01f);  // 4 pixels per em: keep long texts on screen
    glListBase(42);
    const float before = PenX();
    PrintOutline("%s", c.text.c_str());
    EXPECT_NEAR((PenX() - before) / 4.0f, c.advance, 1e-3f) << c.name;
    GLint base = 0;
    glGetIntegerv(GL_LIST_BASE, &base);
    EXPECT_EQ(base, 42) << c.name;
    EXPECT_EQ(WhitePixels(gl_, 0, 0, kSize, kSize) > 0, !c.text.empty()) << c.name;
  }

  GlyphView();
  const char* noFormat = nullptr;
  const float before = PenX();
  PrintOutline(noFormat);
  EXPECT_EQ(PenX(), before);
  EXPECT_EQ(WhitePixels(gl_, 0, 0, kSize, kSize), 0);
}

TEST(OutlineFont, WithoutAFaceEveryListIsEmpty) {
  TempHome home;
  OffscreenGl gl(64, 64);
  ASSERT_TRUE(gl.ok());
  const std::string damaged = home.Root() + "/damaged.ttf";
  std::ofstream(damaged) << "not a font at all";
  testing::internal::CaptureStderr();
  const plat::OutlineFont missing(home.Root() + "/no-such-font.ttf");
  const plat::OutlineFont garbage(damaged);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(missing.ok());
  EXPECT_FALSE(garbage.ok());
  EXPECT_TRUE(garbage.path().empty());
  EXPECT_EQ(said.find("font"), said.rfind("font")) << "said once: " << said;
  EXPECT_NE(said.find("font"), std::string::npos) << said;

  const GLuint base = glGenLists(4);
  plat::GlyphMetrics metrics[4];
  garbage.BuildLists(base, 'A', 4, 0.2f, metrics);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glScalef(0.5f, 0.5f, 0.5f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(glIsList(base + i)) << i;
    glCallList(base + i);
    EXPECT_EQ(metrics[i].advanceX, 0.0f);
  }
  EXPECT_EQ(PenX(), 0.0f);
  EXPECT_EQ(WhitePixels(gl, 0, 0, 64, 64), 0);
}

}  // namespace
