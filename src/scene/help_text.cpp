// CreateOutlineFont and DeleteOutlineFont, PrintOutline, and the help text's step and draw.
#include "scene/help_text.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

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

}  // namespace

void CreateOutlineFont() {
  g_nFontBase = glGenLists(kFontCodes);
  if (g_nFontBase == 0) return;
  const plat::OutlineFont font;
  font.BuildLists(g_nFontBase, 0, kBuiltCodes, kExtrusion, g_GlyphMetrics);
}

void DeleteOutlineFont() {
  if (g_nFontBase == 0) return;
  glDeleteLists(g_nFontBase, kFontCodes);
  g_nFontBase = 0;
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

  glPushAttrib(GL_LIST_BIT);
  glListBase(g_nFontBase);
  glCallLists(static_cast<GLsizei>(length), GL_UNSIGNED_BYTE, text);
  glPopAttrib();
}

bool StepHelpFrames(unsigned char& showHelp, int& helpFrames) {
  if (showHelp) ++helpFrames;
  if (helpFrames > kShownFrames) {
    showHelp = 0;
    helpFrames = 0;
  }
  return showHelp != 0;
}

void DrawHelpText() {
  // Plain extruded text in the current colour: a leftover bubble texture would only smear it.
  const GLboolean textured = glIsEnabled(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_2D);
  for (const HelpLine& line : kHelpLines) {
    glPushMatrix();
    glTranslatef(line.x, line.y, line.z);
    PrintOutline("%s", line.text);
    glPopMatrix();
  }
  if (textured) glEnable(GL_TEXTURE_2D);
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
