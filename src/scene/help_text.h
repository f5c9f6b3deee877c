// The four lines of extruded 3D help text and the outline font they are drawn with.
#pragma once

extern unsigned int g_nFontBase;
extern int g_nHelpFrames;

// Builds the 256 glyph display lists (the GL context must be current).
void CreateOutlineFont();
// Formats like printf into 256 characters and draws the text at the current position.
void PrintOutline(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One frame of help text; clears showHelp when its 200 frames are up.
void DrawHelpText(unsigned char& showHelp);
