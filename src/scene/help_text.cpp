// CreateOutlineFont and DeleteOutlineFont, PrintOutline, and the help text's step and draw.
#include "scene/help_text.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "res/app_strings.h"

unsigned int g_nFontBase = 0;
plat::GlyphMetrics g_GlyphMetrics[256];

namespace {

constexpr int kFontCodes = 256;
constexpr int kBuiltCodes = 255;  // code 255 keeps an empty list
constexpr float kExtrusion = 0.2f;
constexpr int kShownFrames = 200;
constexpr float kInkMargin = 0.05f;  // em units around the measured ink

struct HelpLine {
  float x, y, z;
  const char* text;
};

constexpr HelpLine kHelpLines[kHelpLineCount] = {
    {-5.5f, 2.0f, -60.0f, res::kHelpTitle},
    {-4.0f, -1.0f, -60.0f, res::kHelpMenu},
    {-4.0f, -2.0f, -60.0f, res::kHelpExit},
    {-4.0f, -4.0f, -60.0f, res::kHomePage},
};

// Which codes have their list compiled. A glyph's geometry costs the driver memory, so only
// the codes some text draws get one; the other names stay reserved and undefined (calling an
// undefined list does nothing) until a text needs them.
bool g_bListBuilt[kFontCodes] = {};

// Compiles the lists of the codes in `text` that have none yet, opening the face only when
// one is missing.
void BuildMissingLists(const unsigned char* text, std::size_t length) {
  std::unique_ptr<plat::OutlineFont> font;
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char c = text[i];
    if (g_bListBuilt[c]) continue;
    g_bListBuilt[c] = true;
    if (c >= kBuiltCodes) {
      glNewList(g_nFontBase + c, GL_COMPILE);
      glEndList();
      continue;
    }
    if (!font) font = std::make_unique<plat::OutlineFont>();
    font->BuildLists(g_nFontBase + c, c, 1, kExtrusion, nullptr);
  }
}

}  // namespace

void CreateOutlineFont() {
  g_nFontBase = glGenLists(kFontCodes);
  if (g_nFontBase == 0) return;
  std::fill(std::begin(g_bListBuilt), std::end(g_bListBuilt), false);
  std::fill(std::begin(g_GlyphMetrics), std::end(g_GlyphMetrics), plat::GlyphMetrics{});
  const plat::OutlineFont font;
  font.Measure(0, kBuiltCodes, g_GlyphMetrics);
  for (const HelpLine& line : kHelpLines) {
    for (const char* c = line.text; *c != '\0'; ++c) {
      const unsigned char code = static_cast<unsigned char>(*c);
      if (g_bListBuilt[code]) continue;
      g_bListBuilt[code] = true;
      font.BuildLists(g_nFontBase + code, code, 1, kExtrusion, nullptr);
    }
  }
}

void BuildGlyphLists(const char* text) {
  if (g_nFontBase == 0 || text == nullptr) return;
  BuildMissingLists(reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

void DeleteOutlineFont() {
  if (g_nFontBase == 0) return;
  glDeleteLists(g_nFontBase, kFontCodes);
  g_nFontBase = 0;
  std::fill(std::begin(g_bListBuilt), std::end(g_bListBuilt), false);
}

void PrintOutline(const char* format, ...) {
  if (format == nullptr) return;
  char text[256];
  va_list args;
  va_start(args, format);
  const int written = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (written <= 0) return;
  const std::size_t length = std::strlen(text);
  if (g_nFontBase != 0) BuildMissingLists(reinterpret_cast<const unsigned char*>(text), length);

  glPushAttrib(GL_LIST_BIT);
  glListBase(g_nFontBase);
  glCallLists(static_cast<GLsizei>(length), GL_UNSIGNED_BYTE, text);
  glPopAttrib();
}

bool StepHelpFrames(unsigned char& showHelp, int& helpFrames) {
  if (showHelp) ++helpFrames;
  // Calls 1 to 200 return true; call 201 clears both values and returns false. Hiding the text
  // after 120 frames keeps the count, so showing it again gives only 80 more.
  if (helpFrames > kShownFrames) {
    showHelp = 0;
    helpFrames = 0;
  }
  return showHelp != 0;
}

void DrawHelpText(const HelpTextGlyphs& glyphs) {
  // Plain extruded text in the current colour: a leftover bubble texture would only smear it.
  // Each glyph is a closed solid seen through the depth test, so a face turned away from the
  // eye is always behind one turned toward it: culling those draws the same pixels and spares
  // the rasteriser half the triangles, and the memory it keeps for them.
  glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  for (int n = 0; n < kHelpLineCount; ++n) {
    const uint64_t wanted = glyphs.line[n];
    if (wanted == 0) continue;
    const HelpLine& line = kHelpLines[n];
    const int length = static_cast<int>(std::strlen(line.text));
    const uint64_t all = length >= kHelpGlyphsApart ? ~0ull : (uint64_t{1} << length) - 1;
    glPushMatrix();
    glTranslatef(line.x, line.y, line.z);
    if ((wanted & all) == all || g_nFontBase == 0) {
      PrintOutline("%s", line.text);
    } else {
      // Each list draws its glyph and moves the pen by its advance; a glyph left out still
      // moves it, by the same translation, so the others are drawn with the very matrices.
      for (int k = 0; k < length; ++k) {
        const unsigned char c = static_cast<unsigned char>(line.text[k]);
        if ((wanted >> std::min(k, kHelpGlyphsApart - 1)) & 1u) {
          glCallList(g_nFontBase + c);
        } else if (g_GlyphMetrics[c].advanceX != 0.0f) {
          glTranslatef(g_GlyphMetrics[c].advanceX, 0.0f, 0.0f);
        }
      }
    }
    glPopMatrix();
    // The rasteriser holds every triangle it was given since the last flush until it draws
    // them, and llvmpipe keeps a drawn batch's memory until it reuses that batch, starting a
    // new one whenever the last is still being drawn: with a flush after each line, the four
    // lines' batches were all held at once. So each line is handed over at once, to be drawn
    // while the next one is set up, and after every second line the text waits for both:
    // two lines' worth at most, for a short wait (neither changes a pixel).
    if (n % 2 == 1 || n + 1 == kHelpLineCount) {
      glFinish();
    } else {
      glFlush();
    }
  }
  glPopAttrib();
}

int HelpGlyphBoxes(int n, HelpLineBox boxes[kHelpGlyphsApart]) {
  const HelpLine& line = kHelpLines[n];
  float pen = 0.0f;
  int count = 0;
  for (const char* c = line.text; *c != '\0'; ++c) {
    const plat::GlyphMetrics& m = g_GlyphMetrics[static_cast<unsigned char>(*c)];
    const int k = std::min(count, kHelpGlyphsApart - 1);
    if (k == count) {
      boxes[k] = HelpLineBox{1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f};  // empty
      ++count;
    }
    if (m.blackBoxX > 0.0f && m.blackBoxY > 0.0f) {
      HelpLineBox& b = boxes[k];
      const HelpLineBox ink{line.x + pen + m.originX - kInkMargin,
                            line.y + m.originY - m.blackBoxY - kInkMargin,
                            line.z - kExtrusion - kInkMargin,
                            line.x + pen + m.originX + m.blackBoxX + kInkMargin,
                            line.y + m.originY + kInkMargin,
                            line.z + kInkMargin};
      if (b.x0 > b.x1) {
        b = ink;
      } else {
        b = {std::min(b.x0, ink.x0), std::min(b.y0, ink.y0), ink.z0,
             std::max(b.x1, ink.x1), std::max(b.y1, ink.y1), ink.z1};
      }
    }
    pen += m.advanceX;
  }
  return count;
}

void HelpTextBoxes(HelpLineBox boxes[kHelpLineCount]) {
  for (int n = 0; n < kHelpLineCount; ++n) {
    const HelpLine& line = kHelpLines[n];
    // The pen starts at the line's origin and each glyph's list moves it by its advance.
    float pen = 0.0f, x0 = 0.0f, x1 = 0.0f, y0 = 0.0f, y1 = 0.0f;
    for (const char* c = line.text; *c != '\0'; ++c) {
      const plat::GlyphMetrics& m = g_GlyphMetrics[static_cast<unsigned char>(*c)];
      if (m.blackBoxX > 0.0f && m.blackBoxY > 0.0f) {
        x0 = std::min(x0, pen + m.originX);
        x1 = std::max(x1, pen + m.originX + m.blackBoxX);
        y0 = std::min(y0, m.originY - m.blackBoxY);
        y1 = std::max(y1, m.originY);
      }
      pen += m.advanceX;
    }
    boxes[n] = HelpLineBox{line.x + x0 - kInkMargin,         line.y + y0 - kInkMargin,
                           line.z - kExtrusion - kInkMargin, line.x + x1 + kInkMargin,
                           line.y + y1 + kInkMargin,         line.z + kInkMargin};
  }
}
