// The damage grid: which tiles a box marks, the union of marks over a back buffer's age, and the
// rectangles that cover that union (disjoint, inside the view, every marked tile covered).
#include "scene/redraw/damage_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr int kT = DamageGrid::kTileSize;

// The rectangles of `grid` for `age`, checked for what every answer must hold: inside the
// view, no two overlapping, every tile marked in the frames the age spans covered.
std::vector<DamageRect> CheckedRects(const DamageGrid& grid, int age, int maxRects) {
  std::vector<DamageRect> rects;
  long area = 0;
  EXPECT_TRUE(grid.RectsForAge(age, maxRects, rects, area));
  EXPECT_LE(static_cast<int>(rects.size()), maxRects);
  const int w = grid.Width(), h = grid.Height();
  std::vector<int> cover(static_cast<std::size_t>(w) * h, 0);
  long sum = 0;
  for (const DamageRect& r : rects) {
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    EXPECT_GT(r.width, 0);
    EXPECT_GT(r.height, 0);
    EXPECT_LE(r.x + r.width, w);
    EXPECT_LE(r.y + r.height, h);
    sum += static_cast<long>(r.width) * r.height;
    for (int y = r.y; y < r.y + r.height && y < h; ++y)
      for (int x = r.x; x < r.x + r.width && x < w; ++x)
        ++cover[static_cast<std::size_t>(y) * w + x];
  }
  EXPECT_EQ(sum, area);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int n = cover[static_cast<std::size_t>(y) * w + x];
      EXPECT_LE(n, 1) << "pixel " << x << "," << y << " lies in two rectangles";
      bool marked = false;
      for (int back = 0; back <= age; ++back) marked |= grid.IsMarked(x / kT, y / kT, back);
      if (marked) {
        EXPECT_EQ(n, 1) << "marked pixel " << x << "," << y << " left out";
      }
      if (n > 1 || (marked && n != 1)) return rects;  // one report is enough
    }
  }
  return rects;
}

struct MarkCase {
  const char* what;
  float x0, y0, x1, y1;
  int tx0, ty0, tx1, ty1;  // tiles expected marked, inclusive; tx0 > tx1 for none
};

TEST(DamageGrid, BoxMarksTheTilesItsPixelsCanTouch) {
  // A 64 x 48 view: 8 x 6 tiles.
  const MarkCase cases[] = {
      {"inside one tile", 10.2f, 11.0f, 13.5f, 13.0f, 1, 1, 1, 1},
      {"a pixel of rounding reaches the tile below", 8.5f, 16.5f, 12.0f, 20.0f, 0, 1, 1, 2},
      {"a point", 30.0f, 30.0f, 30.0f, 30.0f, 3, 3, 3, 3},
      {"clipped at the corner", -40.0f, -10.0f, 3.0f, 2.0f, 0, 0, 0, 0},
      {"clipped at the far edges", 60.0f, 45.0f, 500.0f, 900.0f, 7, 5, 7, 5},
      {"wholly left of the view", -30.0f, 10.0f, -2.5f, 20.0f, 1, 0, 0, -1},
      {"wholly above the view", 10.0f, 49.5f, 20.0f, 60.0f, 1, 0, 0, -1},
      {"a box given inside out", 20.0f, 20.0f, 10.0f, 10.0f, 1, 0, 0, -1},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.what);
    DamageGrid grid;
    grid.Reset(64, 48);
    grid.BeginFrame(false);
    grid.MarkBox(c.x0, c.y0, c.x1, c.y1);
    for (int ty = 0; ty < 6; ++ty) {
      for (int tx = 0; tx < 8; ++tx) {
        const bool expected = tx >= c.tx0 && tx <= c.tx1 && ty >= c.ty0 && ty <= c.ty1;
        EXPECT_EQ(grid.IsMarked(tx, ty), expected) << "tile " << tx << "," << ty;
      }
    }
  }
}

TEST(DamageGrid, BoxThatIsNotANumberMarksTheWholeView) {
  DamageGrid grid;
  grid.Reset(64, 48);
  grid.BeginFrame(false);
  grid.MarkBox(std::numeric_limits<float>::quiet_NaN(), 0, 4, 4);
  for (int ty = 0; ty < 6; ++ty)
    for (int tx = 0; tx < 8; ++tx) EXPECT_TRUE(grid.IsMarked(tx, ty));
}

// Three frames, each with one thing drawn in its own tile; the newest frame is C.
class DamageOverAge : public testing::Test {
 protected:
  void SetUp() override {
    grid_.Reset(80, 40);
    for (int f = 0; f < 3; ++f) {
      grid_.BeginFrame(changed_[f]);
      grid_.MarkBox(kTileX[f] * kT + 3.0f, 3.0f, kTileX[f] * kT + 4.0f, 4.0f);
    }
  }
  // The tiles the rectangles for `age` cover, among the three things' tiles.
  std::vector<bool> Covered(int age) {
    const std::vector<DamageRect> rects = CheckedRects(grid_, age, 16);
    std::vector<bool> covered;
    for (int tx : kTileX) {
      bool in = false;
      for (const DamageRect& r : rects)
        in |= tx * kT >= r.x && tx * kT < r.x + r.width && 0 >= r.y && 0 < r.y + r.height;
      covered.push_back(in);
    }
    return covered;
  }
  static constexpr int kTileX[3] = {1, 4, 7};
  bool changed_[3] = {false, false, false};
  DamageGrid grid_;
};

TEST_F(DamageOverAge, BufferOfAgeNRepairsWhereThingsWereInTheLastNFramesAndAreNow) {
  EXPECT_EQ(Covered(1), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(Covered(2), (std::vector<bool>{true, true, true}));
}

TEST_F(DamageOverAge, UnknownAgesAndAgesBeyondTheFramesSeenAreTheWholeView) {
  std::vector<DamageRect> rects;
  long area = 0;
  for (int age : {0, -1, 3, 4, DamageGrid::kFramesKept}) {
    EXPECT_FALSE(grid_.RectsForAge(age, 16, rects, area)) << age;
    EXPECT_TRUE(rects.empty());
  }
  // Once enough frames are seen, an age of three is known too.
  grid_.BeginFrame(false);
  EXPECT_TRUE(grid_.RectsForAge(3, 16, rects, area));
  // A new size forgets every frame.
  grid_.Reset(80, 40);
  grid_.BeginFrame(false);
  EXPECT_FALSE(grid_.RectsForAge(1, 16, rects, area));
}

TEST(DamageGrid, FrameThatChangedEverywhereForcesTheWholeViewUntilTheBufferHoldsIt) {
  DamageGrid grid;
  grid.Reset(80, 40);
  grid.BeginFrame(false);
  grid.BeginFrame(true);  // say, the fog went off
  grid.BeginFrame(false);
  std::vector<DamageRect> rects;
  long area = 0;
  // A buffer that holds the frame before the change must be redrawn whole ...
  EXPECT_FALSE(grid.RectsForAge(2, 16, rects, area));
  // ... one that holds the changed frame itself needs only what moved since.
  EXPECT_TRUE(grid.RectsForAge(1, 16, rects, area));
  EXPECT_TRUE(rects.empty());
  EXPECT_EQ(area, 0);
  grid.BeginFrame(true);
  EXPECT_FALSE(grid.RectsForAge(1, 16, rects, area));
}

struct ShapeCase {
  const char* what;
  std::vector<std::vector<int>> boxes;  // x0, y0, x1, y1 in tiles, inclusive
  int rects;                            // rectangles expected
};

TEST(DamageGrid, RectanglesJoinTilesIntoFewPieces) {
  const ShapeCase cases[] = {
      {"nothing marked", {}, 0},
      {"one box", {{2, 1, 5, 4}}, 1},
      {"boxes side by side", {{2, 1, 4, 4}, {5, 1, 8, 4}}, 1},
      {"one on top of the other", {{2, 1, 5, 2}, {2, 3, 5, 6}}, 1},
      {"a tile's gap between them is filled", {{2, 1, 3, 4}, {5, 1, 7, 4}}, 1},
      {"far apart", {{0, 0, 1, 1}, {10, 6, 12, 8}}, 2},
      {"a cross", {{4, 0, 5, 9}, {0, 4, 9, 5}}, 3},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.what);
    DamageGrid grid;
    grid.Reset(16 * kT, 10 * kT);
    grid.BeginFrame(false);
    grid.BeginFrame(false);
    for (const std::vector<int>& b : c.boxes) {
      // Inside the tiles, clear of the one-pixel margin.
      grid.MarkBox(b[0] * kT + 2.0f, b[1] * kT + 2.0f, b[2] * kT + kT - 3.0f,
                   b[3] * kT + kT - 3.0f);
    }
    EXPECT_EQ(CheckedRects(grid, 1, 64).size(), static_cast<std::size_t>(c.rects));
  }
}

// The pixels of the tiles marked in the frames `age` spans, counted tile by tile.
long MarkedPixels(const DamageGrid& grid, int age) {
  long area = 0;
  for (int y = 0; y < grid.Height(); ++y) {
    for (int x = 0; x < grid.Width(); ++x) {
      bool marked = false;
      for (int back = 0; back <= age; ++back) marked |= grid.IsMarked(x / kT, y / kT, back);
      area += marked ? 1 : 0;
    }
  }
  return area;
}

struct PatternCase {
  const char* what;
  // Tile (tx, ty) of a 40 x 30 tile view is marked in the newest frame when this says so; the
  // frame before holds the same pattern moved `shift` tiles right.
  bool (*marked)(int tx, int ty);
  int shift;
};

TEST(DamageGrid, RectanglesRedrawLittleMoreThanTheMarkedTilesWhateverTheirPattern) {
  const PatternCase cases[] = {
      {"a slanted band, as a fish seen at an angle",
       [](int tx, int ty) { return std::abs(tx - 2 * ty + 10) <= 2 && ty < 20; }, 1},
      {"a steep band", [](int tx, int ty) { return std::abs(3 * tx - ty - 30) <= 3; }, 0},
      {"every other tile of a row", [](int tx, int ty) { return ty % 4 == 1 && tx % 2 == 0; }, 0},
      {"a checkerboard", [](int tx, int ty) { return (tx + ty) % 2 == 0 && tx < 20; }, 0},
      {"a ring",
       [](int tx, int ty) {
         const int dx = tx - 20, dy = ty - 15, d = dx * dx + dy * dy;
         return d >= 64 && d <= 120;
       },
       2},
      {"a diamond", [](int tx, int ty) { return std::abs(tx - 20) + std::abs(ty - 15) <= 9; }, 3},
      {"scattered specks", [](int tx, int ty) { return (tx * 7 + ty * 13) % 11 == 0; }, 0},
      {"an L",
       [](int tx, int ty) {
         return (tx >= 5 && tx <= 8 && ty <= 25) || (ty >= 22 && ty <= 25 && tx <= 30);
       },
       1},
  };
  constexpr int kCols = 40, kRows = 30;
  for (const PatternCase& c : cases) {
    SCOPED_TRACE(c.what);
    DamageGrid grid;
    grid.Reset(kCols * kT, kRows * kT);
    for (int shift : {c.shift, 0}) {
      grid.BeginFrame(false);
      for (int ty = 0; ty < kRows; ++ty) {
        for (int tx = 0; tx < kCols; ++tx) {
          if (tx - shift >= 0 && c.marked(tx - shift, ty))
            grid.MarkBox(tx * kT + 2.0f, ty * kT + 2.0f, tx * kT + 5.0f, ty * kT + 5.0f);
        }
      }
    }
    // CheckedRects: disjoint, inside the view, every marked tile covered.
    const std::vector<DamageRect> rects = CheckedRects(grid, 1, 1000);
    long area = 0;
    for (const DamageRect& r : rects) area += static_cast<long>(r.width) * r.height;
    const long marked = MarkedPixels(grid, 1);
    EXPECT_EQ(grid.MarkedArea(), marked);
    EXPECT_LE(static_cast<double>(area), 1.25 * static_cast<double>(marked))
        << rects.size() << " rectangles";
  }
}

// Whether the pixel centre (cx, cy) lies inside the triangle, or within a pixel of its edges
// (which holds a triangle of no area too).
bool CentreTouched(const float (*p)[2], double cx, double cy) {
  auto side = [&](int i, int j) {
    return (p[j][0] - p[i][0]) * (cy - p[i][1]) - (p[j][1] - p[i][1]) * (cx - p[i][0]);
  };
  const double a = side(0, 1), b = side(1, 2), c = side(2, 0);
  if ((a > 0 && b > 0 && c > 0) || (a < 0 && b < 0 && c < 0)) return true;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    for (int k = 0; k <= 400; ++k) {
      const double x = p[i][0] + (p[j][0] - p[i][0]) * k / 400.0;
      const double y = p[i][1] + (p[j][1] - p[i][1]) * k / 400.0;
      if (std::abs(x - cx) < 0.99 && std::abs(y - cy) < 0.99) return true;
    }
  }
  return false;
}

struct TriangleCase {
  const char* what;
  float p[3][2];
};

TEST(DamageGrid, TriangleMarksEveryTileItsPixelsTouchAndFewerThanItsBox) {
  const TriangleCase cases[] = {
      {"a long thin sliver across the view", {{3.0f, 4.0f}, {190.5f, 111.25f}, {196.0f, 108.0f}}},
      {"a wide flat one", {{10.0f, 50.0f}, {180.0f, 58.0f}, {20.0f, 55.5f}}},
      {"one on the tile lines", {{16.0f, 16.0f}, {64.0f, 16.0f}, {16.0f, 64.0f}}},
      {"clipped by the view's edges", {{-30.0f, -20.0f}, {250.0f, 40.0f}, {100.0f, 160.0f}}},
      {"a needle", {{100.0f, 2.0f}, {100.5f, 110.0f}, {100.25f, 60.0f}}},
      {"a point", {{77.7f, 33.3f}, {77.7f, 33.3f}, {77.7f, 33.3f}}},
  };
  constexpr int kW = 200, kH = 120;
  for (const TriangleCase& c : cases) {
    SCOPED_TRACE(c.what);
    DamageGrid triangle, box;
    triangle.Reset(kW, kH);
    box.Reset(kW, kH);
    triangle.BeginFrame(false);
    box.BeginFrame(false);
    triangle.MarkTriangle(c.p[0][0], c.p[0][1], c.p[1][0], c.p[1][1], c.p[2][0], c.p[2][1]);
    box.MarkBox(
        std::min({c.p[0][0], c.p[1][0], c.p[2][0]}), std::min({c.p[0][1], c.p[1][1], c.p[2][1]}),
        std::max({c.p[0][0], c.p[1][0], c.p[2][0]}), std::max({c.p[0][1], c.p[1][1], c.p[2][1]}));
    // Every pixel whose centre the triangle holds, or its edges pass within a pixel of, lies in a
    // marked tile; and no tile outside the box's is marked.
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const bool touched = CentreTouched(c.p, x + 0.5, y + 0.5);
        if (touched) {
          ASSERT_TRUE(triangle.IsMarked(x / kT, y / kT)) << "pixel " << x << "," << y;
        }
      }
    }
    long triangleTiles = 0, boxTiles = 0;
    for (int ty = 0; ty < (kH + kT - 1) / kT; ++ty) {
      for (int tx = 0; tx < (kW + kT - 1) / kT; ++tx) {
        if (triangle.IsMarked(tx, ty)) {
          EXPECT_TRUE(box.IsMarked(tx, ty)) << "tile " << tx << "," << ty;
        }
        triangleTiles += triangle.IsMarked(tx, ty) ? 1 : 0;
        boxTiles += box.IsMarked(tx, ty) ? 1 : 0;
      }
    }
    if (std::string(c.what) == "a long thin sliver across the view") {
      EXPECT_LT(triangleTiles * 4, boxTiles);
    }
  }
}

TEST(DamageGrid, ScatteredMarksStayCoveredByDisjointRectanglesWhateverTheLimit) {
  // Many small things over a view whose size is no multiple of the tile, as fish and bubbles
  // are: the finest rectangles, then fewer on coarser cells when the limit asks for it.
  std::srand(7);
  DamageGrid grid;
  grid.Reset(203, 117);
  for (int f = 0; f < 3; ++f) {
    grid.BeginFrame(false);
    for (int i = 0; i < 40; ++i) {
      const float x = static_cast<float>(std::rand() % 230) - 10,
                  y = static_cast<float>(std::rand() % 130) - 5;
      grid.MarkBox(x, y, x + static_cast<float>(std::rand() % 20),
                   y + static_cast<float>(std::rand() % 9));
    }
  }
  const std::size_t finest = CheckedRects(grid, 2, 1000).size();
  const std::size_t fewer = CheckedRects(grid, 2, 12).size();
  EXPECT_GT(finest, 12u);
  EXPECT_LE(fewer, 12u);
}

TEST(DamageGrid, MoreRectanglesThanAllowedOnTheCoarsestCellsMeanTheWholeView) {
  DamageGrid grid;
  grid.Reset(1000, 1000);
  grid.BeginFrame(false);
  grid.BeginFrame(false);
  grid.MarkBox(10, 10, 12, 12);
  grid.MarkBox(900, 900, 902, 902);  // far apart even on 64-pixel cells
  std::vector<DamageRect> rects;
  long area = 0;
  EXPECT_TRUE(grid.RectsForAge(1, 2, rects, area));
  EXPECT_FALSE(grid.RectsForAge(1, 1, rects, area));
  EXPECT_TRUE(rects.empty());
}

TEST(DamageGrid, MarkAllCoversTheViewAndTheLastPartialTiles) {
  DamageGrid grid;
  grid.Reset(21, 13);  // 3 x 2 tiles, the last ones partly outside
  grid.BeginFrame(false);
  grid.BeginFrame(false);
  grid.MarkAll();
  const std::vector<DamageRect> rects = CheckedRects(grid, 1, 4);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].width, 21);
  EXPECT_EQ(rects[0].height, 13);
}

}  // namespace
