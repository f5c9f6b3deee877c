// MarkDamage: where the drawing of what the scene's last step left can put pixels, and what of
// it may lie behind the layers that cover the view.
#pragma once

#include "fish/population.h"
#include "scene/damage_rect.h"
#include "scene/help_text.h"

class CAquariumScene;
class DamageGrid;

// What MarkDamage found besides the tiles, for the choice of how a frame in parts is drawn.
struct FrameMarks {
  // The smallest scene z of the help text's boxes and of the fish a copy of the layers cannot
  // serve (one not wholly placed in the view, or behind the background quad's depth with no
  // sheet shown).
  float minZ = 0.0f;
  // The window boxes of the fish that may lie behind the sheet, over which a frame put back
  // from the copy draws the sheet again.
  DamageRect deepBoxes[kMaxFish];
  int deepBoxCount = 0;
  // The window boxes of the help text's glyphs while it is shown (their count a line), and
  // whether the text was marked (it looks other than it did in the frame before); unmarked, a
  // glyph is drawn only where a rectangle meets its box.
  DamageRect helpGlyphBoxes[kHelpLineCount][kHelpGlyphsApart] = {};
  int helpGlyphCount[kHelpLineCount] = {};
  bool helpMarked = true;
  // The scene's step count when these were marked; none yet while it is ~0u.
  unsigned step = ~0u;
};

// Whether two window rectangles share a pixel.
bool Meet(const DamageRect& a, const DamageRect& b);

// What the frame draws lies in front of a layer by more than this (scene units, far above the
// depth buffer's rounding) when the layer's depth may be left out under it.
constexpr double kDepthMargin = 0.05;

// Marks in `grid`, for the drawing of what the scene's last step left, the tiles its fish
// (triangle by triangle) and bubbles can draw on, and fills `marks`. The help text's boxes are
// marked when `helpTextChanged` says the text is not drawn as it was in the frame before (shown
// or hidden, another colour), and where a fish's box that the sheet is drawn over again meets
// them. No GL; it poses the fish in the fish batch, as drawing them does.
void MarkDamage(CAquariumScene& scene, DamageGrid& grid, FrameMarks& marks, bool helpTextChanged);
