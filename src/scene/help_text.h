// The four lines of extruded 3D help text and the outline font they are drawn with.
#pragma once

#include <cstdint>

#include "platform/gl/outline_font.h"

// The first of the font's 256 display lists, one per character code; 0 while there is no font.
extern unsigned int g_nFontBase;
// Measurements of codes 0..254, filled when the font is created.
extern plat::GlyphMetrics g_GlyphMetrics[256];

// Reserves the 256 glyph display lists, measures every code and compiles the lists of the codes
// the help text uses (the GL context must be current).
void CreateOutlineFont();
// Compiles the lists of the codes in `text` that have none yet; PrintOutline does this itself,
// so only a caller of the lists' own glCallList needs it (the GL context must be current).
void BuildGlyphLists(const char* text);
// Deletes them again (the GL context must be current); nothing without a font.
void DeleteOutlineFont();
// Formats like printf into 256 characters and draws the text at the current position.
void PrintOutline(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One frame's step of the help text. `helpFrames` counts the frames shown since the text was
// last hidden by expiry; `showHelp` is the F1 flag. True when the text is drawn in this frame;
// once 200 frames have been shown, the flag and the count are cleared.
bool StepHelpFrames(unsigned char& showHelp, int& helpFrames);
constexpr int kHelpLineCount = 4;
// Glyphs of a line told apart when only some are drawn; the later ones go with the last.
constexpr int kHelpGlyphsApart = 64;
// Which glyphs a drawing of the help text draws: bit k of line[n] is glyph k of line n.
struct HelpTextGlyphs {
  uint64_t line[kHelpLineCount];
};
constexpr HelpTextGlyphs kAllHelpGlyphs = {{~0ull, ~0ull, ~0ull, ~0ull}};
// Draws the four lines in the camera's space, untextured, in the current colour; only the glyphs
// `glyphs` names (a frame in parts keeps the ones it does not redraw), each where the whole
// line puts it, by the same translations.
void DrawHelpText(const HelpTextGlyphs& glyphs = kAllHelpGlyphs);

// A box in the camera's space (the frame's modelview) around one drawn line of the help text.
struct HelpLineBox {
  float x0, y0, z0, x1, y1, z1;
};
// The boxes that hold the ink of the four lines as DrawHelpText draws them with the font built
// now (front and back faces, a little margin for the flattened curves).
void HelpTextBoxes(HelpLineBox boxes[kHelpLineCount]);
// The boxes that hold the ink of each glyph of line n, the last one those of every glyph from
// there on; their count. A glyph without ink has an empty box (x0 > x1).
int HelpGlyphBoxes(int n, HelpLineBox boxes[kHelpGlyphsApart]);
