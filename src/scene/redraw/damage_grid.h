// DamageGrid: the screen tiles each recent frame's drawing touched, and the few rectangles
// that cover what a back buffer of a given age must have redrawn.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/damage_rect.h"

// One frame's marks are where its moving things are drawn: the fish, the bubbles, the help
// text. What a frame has to redraw over a buffer that holds the frame `age` frames back is
// where things were drawn in any of those frames and where they are now; and everything when
// one of the frames since then changed the whole picture (another light, a resize, fog), or
// when the grid has not seen that many frames.
class DamageGrid {
 public:
  static constexpr int kTileSize = 8;    // pixels on each side of a tile
  static constexpr int kFramesKept = 5;  // this frame and the four before it: ages up to 4

  DamageGrid() = default;

  // Starts over for a viewport of width x height pixels: no frame is known.
  void Reset(int width, int height);
  // Begins the next frame's marks, forgetting the oldest frame kept. `changedEverywhere`: the
  // frame's picture differs from the one before it at every pixel.
  void BeginFrame(bool changedEverywhere);
  // Marks the tiles under what a primitive with these smallest and largest window coordinates
  // (pixels) can cover, a pixel wider on every side for rounding. Coordinates that are not
  // numbers mark the whole viewport.
  void MarkBox(float xMin, float yMin, float xMax, float yMax);
  // Marks the tiles a triangle with these window corners (pixels) can cover, a pixel wider on
  // every side for rounding, row of tiles by row: a slanted triangle marks far fewer tiles than
  // its box. Corners that are not numbers mark the whole viewport.
  void MarkTriangle(float ax, float ay, float bx, float by, float cx, float cy);
  // Marks the whole viewport in this frame (something was drawn where it cannot be placed).
  void MarkAll();

  // The rectangles (at most maxRects, none overlapping another, inside the viewport) to redraw
  // over a back buffer that holds the frame `age` frames back; false when that is the whole
  // viewport (age 0 or unknown, too few frames known, a frame that changed everywhere, or too
  // many rectangles even on the coarsest grid). `area` is their pixels together. When they fit
  // in maxRects on the finest grid (8 x 8 tiles), at least four of every five tiles they cover
  // are marked: they redraw at most 1.25 times the marked tiles' pixels.
  bool RectsForAge(int age, int maxRects, std::vector<DamageRect>& rects, long& area) const;

  // The pixels, inside the view, of the tiles the last RectsForAge that gave rectangles found
  // marked over its age: what those rectangles had to cover at the least.
  long MarkedArea() const { return markedArea_; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  int FramesKnown() const { return known_; }
  // Whether tile (tx, ty) is marked in the frame `back` frames before this one (0: this one).
  bool IsMarked(int tx, int ty, int back = 0) const;

 private:
  struct Frame {
    std::vector<uint8_t> tile;  // cols_ x rows_, row by row from the bottom
    bool changedEverywhere = false;
  };
  const Frame& FrameBack(int back) const;
  // Disjoint rectangles over the marked cells of `cells` (cols x rows cells of `cell` tiles).
  void CollectRects(const std::vector<uint8_t>& cells, int cols, int rows, int cell,
                    std::vector<DamageRect>& rects) const;

  int width_ = 0, height_ = 0;
  int cols_ = 0, rows_ = 0;
  Frame frames_[kFramesKept];
  int current_ = 0;  // index of this frame in frames_
  int known_ = 0;    // frames begun since Reset, up to kFramesKept
  // Scratch for RectsForAge: the union, its coarser grids, and the open runs.
  mutable std::vector<uint8_t> union_, coarse_, covered_;
  mutable long markedArea_ = 0;
  struct Run {
    int x0, x1, y0;
    int waste;   // unmarked cells it covers
    int marked;  // marked cells it covers
  };
  mutable std::vector<Run> open_, next_, runs_;
};
