// The four lines of extruded 3D help text and the outline font they are drawn with.
#pragma once

#include "platform/outline_font.h"

extern unsigned int g_nFontBase;
extern int g_nHelpFrames;
// Measurements of codes 0..254, filled when the font is built.
extern plat::GlyphMetrics g_GlyphMetrics[256];

// Builds the 256 glyph display lists (the GL context must be current).
void CreateOutlineFont();
// Formats like printf into 256 characters and draws the text at the current position.
void PrintOutline(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Counts one frame of help: true when the text is to be drawn in this frame. Clears showHelp
// once 200 frames have been shown.
bool StepHelpFrames(unsigned char& showHelp);
// One frame of help text; clears showHelp when its 200 frames are up.
void DrawHelpText(unsigned char& showHelp);
