// CreateOutlineFont, PrintOutline and DrawHelpText.
#include "scene/help_text.h"

unsigned int g_nFontBase = 0;
int g_nHelpFrames = 0;

void CreateOutlineFont() {}
void PrintOutline(const char*, ...) {}
void DrawHelpText(unsigned char&) {}
