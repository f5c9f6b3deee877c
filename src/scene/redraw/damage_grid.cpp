// DamageGrid: marking tiles, the union over a buffer's age, and joining the tiles into
// rectangles.
#include "scene/redraw/damage_grid.h"

#include <algorithm>
#include <cmath>

namespace {

// Coarser grids double the cell's side; at 8 x 8 tiles a cell is 64 pixels across.
constexpr int kCoarsestCell = 8;
// A row's runs of marked cells are joined over gaps this narrow, and a rectangle is widened or
// continued over unmarked cells, only while it keeps at least this many marked cells for each
// unmarked one: on the finest grid the rectangles' area then stays within 1 + 1/4 of the marked
// tiles', however the marks lie. Each rectangle costs a quad of the copy put back (or a
// scissored clear and sheet) and a little of the showing, so a narrow gap is cheaper filled.
constexpr int kGapTiles = 1;
constexpr int kMarkedPerUnmarked = 4;

}  // namespace

void DamageGrid::Reset(int width, int height) {
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  cols_ = (width_ + kTileSize - 1) / kTileSize;
  rows_ = (height_ + kTileSize - 1) / kTileSize;
  const std::size_t cells = static_cast<std::size_t>(cols_) * rows_;
  for (Frame& f : frames_) {
    f.tile.assign(cells, 0);
    f.changedEverywhere = false;
  }
  union_.assign(cells, 0);
  coarse_.assign(cells, 0);
  covered_.assign(cells, 0);
  runs_.reserve(static_cast<std::size_t>(cols_) + 1);
  open_.reserve(static_cast<std::size_t>(cols_) + 1);
  next_.reserve(static_cast<std::size_t>(cols_) + 1);
  current_ = 0;
  known_ = 0;
}

void DamageGrid::BeginFrame(bool changedEverywhere) {
  current_ = (current_ + 1) % kFramesKept;
  Frame& f = frames_[current_];
  std::fill(f.tile.begin(), f.tile.end(), 0);
  f.changedEverywhere = changedEverywhere;
  if (known_ < kFramesKept) ++known_;
}

void DamageGrid::MarkBox(float xMin, float yMin, float xMax, float yMax) {
  if (cols_ == 0 || rows_ == 0 || known_ == 0) return;
  if (std::isnan(xMin) || std::isnan(yMin) || std::isnan(xMax) || std::isnan(yMax)) {
    MarkAll();
    return;
  }
  // A pixel is covered when its centre is; one more pixel on each side covers the rasteriser's
  // snapping and the last bits of a transform done in other precision.
  const double x0 = std::floor(static_cast<double>(xMin)) - 1.0;
  const double y0 = std::floor(static_cast<double>(yMin)) - 1.0;
  const double x1 = std::ceil(static_cast<double>(xMax)) + 1.0;
  const double y1 = std::ceil(static_cast<double>(yMax)) + 1.0;
  if (x1 < 0 || y1 < 0 || x0 >= width_ || y0 >= height_ || x0 > x1 || y0 > y1) return;
  const int tx0 = static_cast<int>(std::max(0.0, x0)) / kTileSize;
  const int ty0 = static_cast<int>(std::max(0.0, y0)) / kTileSize;
  const int tx1 = static_cast<int>(std::min<double>(width_ - 1, x1)) / kTileSize;
  const int ty1 = static_cast<int>(std::min<double>(height_ - 1, y1)) / kTileSize;
  uint8_t* tile = frames_[current_].tile.data();
  for (int ty = ty0; ty <= ty1; ++ty) {
    std::fill(tile + static_cast<std::size_t>(ty) * cols_ + tx0,
              tile + static_cast<std::size_t>(ty) * cols_ + tx1 + 1, 1);
  }
}

void DamageGrid::MarkTriangle(float ax, float ay, float bx, float by, float cx, float cy) {
  if (cols_ == 0 || rows_ == 0 || known_ == 0) return;
  const double px[3] = {ax, bx, cx}, py[3] = {ay, by, cy};
  for (int i = 0; i < 3; ++i) {
    if (std::isnan(px[i]) || std::isnan(py[i])) {
      MarkAll();
      return;
    }
  }
  // As MarkBox: a pixel is covered when its centre is, and the triangle is taken a pixel wider
  // on every side. A tile row's share of it is its x extent between the row's lowest and
  // highest pixel centres, each moved out by that pixel.
  constexpr double kMargin = 1.0;
  const double yLow = std::min({py[0], py[1], py[2]}), yHigh = std::max({py[0], py[1], py[2]});
  const double xLow = std::min({px[0], px[1], px[2]}), xHigh = std::max({px[0], px[1], px[2]});
  // The pixels whose centres lie within the margin of the triangle's box.
  const double left = std::ceil(xLow - kMargin - 0.5), right = std::floor(xHigh + kMargin - 0.5);
  const double bottom = std::ceil(yLow - kMargin - 0.5), top = std::floor(yHigh + kMargin - 0.5);
  if (right < 0 || top < 0 || left >= width_ || bottom >= height_) return;
  const int firstCol = static_cast<int>(std::max(0.0, left)) / kTileSize;
  const int lastCol = static_cast<int>(std::min<double>(width_ - 1, right)) / kTileSize;
  const int firstRow = static_cast<int>(std::max(0.0, bottom)) / kTileSize;
  const int lastRow = static_cast<int>(std::min<double>(height_ - 1, top)) / kTileSize;
  if (firstRow == lastRow || firstCol == lastCol) {
    // One row or one column of tiles: the box is all the triangle can reach there.
    uint8_t* tile = frames_[current_].tile.data();
    for (int ty = firstRow; ty <= lastRow; ++ty) {
      std::fill(tile + static_cast<std::size_t>(ty) * cols_ + firstCol,
                tile + static_cast<std::size_t>(ty) * cols_ + lastCol + 1, 1);
    }
    return;
  }
  // Each edge from its lower end to its upper one, with its x step per unit of y.
  struct Edge {
    double y0, y1, x0, x1, slope;
  } edges[3];
  for (int i = 0; i < 3; ++i) {
    const int a = py[i] <= py[(i + 1) % 3] ? i : (i + 1) % 3, b = a == i ? (i + 1) % 3 : i;
    const double dy = py[b] - py[a];
    edges[i] = {py[a], py[b], px[a], px[b], dy > 0 ? (px[b] - px[a]) / dy : 0.0};
  }
  uint8_t* tile = frames_[current_].tile.data();
  for (int ty = firstRow; ty <= lastRow; ++ty) {
    const double s0 = ty * kTileSize + 0.5 - kMargin,
                 s1 = ty * kTileSize + kTileSize - 0.5 + kMargin;
    // The triangle cut to the slab s0 <= y <= s1 is the edges' parts in it; each part's x
    // extent lies at its two ends.
    double x0 = 1e300, x1 = -1e300;
    for (const Edge& e : edges) {
      if (e.y1 < s0 || e.y0 > s1) continue;
      const double xa = e.x0 + (std::max(s0, e.y0) - e.y0) * e.slope;
      const double xb = e.y1 > e.y0 ? e.x0 + (std::min(s1, e.y1) - e.y0) * e.slope
                                    : e.x1;  // a level edge: both its ends
      x0 = std::min({x0, xa, xb});
      x1 = std::max({x1, xa, xb});
    }
    if (x0 > x1) continue;
    const double from = std::ceil(x0 - kMargin - 0.5), to = std::floor(x1 + kMargin - 0.5);
    if (to < 0 || from >= width_ || from > to) continue;
    const int tx0 = static_cast<int>(std::max(0.0, from)) / kTileSize;
    const int tx1 = static_cast<int>(std::min<double>(width_ - 1, to)) / kTileSize;
    std::fill(tile + static_cast<std::size_t>(ty) * cols_ + tx0,
              tile + static_cast<std::size_t>(ty) * cols_ + tx1 + 1, 1);
  }
}

void DamageGrid::MarkAll() {
  if (known_ == 0) return;
  std::fill(frames_[current_].tile.begin(), frames_[current_].tile.end(), 1);
}

const DamageGrid::Frame& DamageGrid::FrameBack(int back) const {
  return frames_[(current_ - back + kFramesKept) % kFramesKept];
}

bool DamageGrid::IsMarked(int tx, int ty, int back) const {
  if (tx < 0 || ty < 0 || tx >= cols_ || ty >= rows_ || back < 0 || back >= known_) return false;
  return FrameBack(back).tile[static_cast<std::size_t>(ty) * cols_ + tx] != 0;
}

bool DamageGrid::RectsForAge(int age, int maxRects, std::vector<DamageRect>& rects,
                             long& area) const {
  rects.clear();
  area = 0;
  if (age < 1 || age >= kFramesKept || age + 1 > known_ || cols_ == 0 || rows_ == 0) return false;
  // The frames since the buffer was drawn changed only where things moved; the frame the
  // buffer holds counts with where its things were.
  for (int back = 0; back < age; ++back) {
    if (FrameBack(back).changedEverywhere) return false;
  }
  std::fill(union_.begin(), union_.end(), 0);
  for (int back = 0; back <= age; ++back) {
    const std::vector<uint8_t>& tile = FrameBack(back).tile;
    for (std::size_t i = 0; i < union_.size(); ++i) union_[i] |= tile[i];
  }
  markedArea_ = 0;
  for (int ty = 0; ty < rows_; ++ty) {
    const uint8_t* row = union_.data() + static_cast<std::size_t>(ty) * cols_;
    long tiles = 0;
    for (int tx = 0; tx + 1 < cols_; ++tx) tiles += row[tx];
    const long width = tiles * kTileSize + (row[cols_ - 1] ? width_ - (cols_ - 1) * kTileSize : 0);
    markedArea_ += width * std::min(kTileSize, height_ - ty * kTileSize);
  }

  // Fewer, larger rectangles on coarser grids until they are few enough.
  const std::vector<uint8_t>* cells = &union_;
  int cols = cols_, rows = rows_;
  for (int cell = 1;; cell *= 2) {
    CollectRects(*cells, cols, rows, cell, rects);
    if (static_cast<int>(rects.size()) <= maxRects) break;
    if (cell >= kCoarsestCell) {
      rects.clear();
      return false;
    }
    // Each coarser cell is marked when any of the four finer cells under it is.
    const int coarseCols = (cols + 1) / 2, coarseRows = (rows + 1) / 2;
    std::vector<uint8_t>& out = coarse_;  // big enough: it holds the finest grid
    for (int y = 0; y < coarseRows; ++y) {
      for (int x = 0; x < coarseCols; ++x) {
        uint8_t marked = 0;
        for (int dy = 0; dy < 2; ++dy) {
          for (int dx = 0; dx < 2; ++dx) {
            const int fx = 2 * x + dx, fy = 2 * y + dy;
            if (fx < cols && fy < rows)
              marked |= (*cells)[static_cast<std::size_t>(fy) * cols + fx];
          }
        }
        // Written row by row over cells already read: row y of the coarse grid comes from
        // rows 2y and 2y + 1 of the finer one, which lie at or after it.
        out[static_cast<std::size_t>(y) * coarseCols + x] = marked;
      }
    }
    cells = &out;
    cols = coarseCols;
    rows = coarseRows;
  }
  for (const DamageRect& r : rects) area += static_cast<long>(r.width) * r.height;
  return true;
}

void DamageGrid::CollectRects(const std::vector<uint8_t>& cells, int cols, int rows, int cell,
                              std::vector<DamageRect>& rects) const {
  rects.clear();
  const int side = cell * kTileSize;
  std::fill(covered_.begin(), covered_.begin() + static_cast<std::ptrdiff_t>(cols) * rows, 0);
  auto cover = [&](int x0, int x1, int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      std::fill(covered_.begin() + static_cast<std::ptrdiff_t>(y) * cols + x0,
                covered_.begin() + static_cast<std::ptrdiff_t>(y) * cols + x1, 1);
  };
  auto free = [&](int x0, int x1, int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (covered_[static_cast<std::size_t>(y) * cols + x]) return false;
    return true;
  };
  auto emit = [&](const Run& run, int yEnd) {
    const int x = run.x0 * side, y = run.y0 * side;
    const int right = std::min(width_, run.x1 * side), top = std::min(height_, yEnd * side);
    rects.push_back(DamageRect{x, y, right - x, top - y});
  };
  auto overlap = [](int a0, int a1, int b0, int b1) { return a0 < b1 && b0 < a1; };
  auto mostlyMarked = [](long unmarked, long marked) {
    return unmarked * kMarkedPerUnmarked <= marked;
  };

  // Runs of marked cells row by row, joined over narrow gaps. A run that overlaps just one
  // rectangle open in the row below, which overlaps no other run, continues it upward: as it is
  // when their ends agree, widened to both when the rectangle stays mostly marked and covers no
  // other rectangle's cells. Every other open rectangle ends where the row starts.
  open_.clear();
  for (int y = 0; y <= rows; ++y) {
    runs_.clear();
    const uint8_t* row = y < rows ? cells.data() + static_cast<std::size_t>(y) * cols : nullptr;
    for (int x = 0; row && x < cols;) {
      if (!row[x]) {
        ++x;
        continue;
      }
      int end = x;
      while (end < cols && row[end]) ++end;
      const int gap = runs_.empty() ? 0 : x - runs_.back().x1;
      if (!runs_.empty() && gap <= kGapTiles &&
          mostlyMarked(runs_.back().waste + gap, runs_.back().marked + (end - x))) {
        Run& last = runs_.back();
        last.x1 = end;
        last.waste += gap;
        last.marked += end - x;
      } else {
        runs_.push_back(Run{x, end, y, 0, end - x});
      }
      x = end;
    }
    next_.clear();
    std::size_t o = 0;
    for (std::size_t r = 0; r < runs_.size(); ++r) {
      const Run& run = runs_[r];
      // Open rectangles wholly left of this run end here.
      while (o < open_.size() && open_[o].x1 <= run.x0) emit(open_[o++], y);
      std::size_t hits = 0;
      while (o + hits < open_.size() &&
             overlap(open_[o + hits].x0, open_[o + hits].x1, run.x0, run.x1))
        ++hits;
      bool continued = false;
      if (hits == 1) {
        Run& up = open_[o];
        const bool alone =
            r + 1 >= runs_.size() || !overlap(up.x0, up.x1, runs_[r + 1].x0, runs_[r + 1].x1);
        const bool shared = r > 0 && overlap(up.x0, up.x1, runs_[r - 1].x0, runs_[r - 1].x1);
        if (alone && !shared) {
          const int x0 = std::min(up.x0, run.x0), x1 = std::max(up.x1, run.x1);
          const int below = y - up.y0;
          const int waste = up.waste + run.waste + below * ((x1 - x0) - (up.x1 - up.x0)) +
                            ((x1 - x0) - (run.x1 - run.x0));
          const int marked = up.marked + run.marked;
          if (mostlyMarked(waste, marked) && free(x0, up.x0, up.y0, y) &&
              free(up.x1, x1, up.y0, y)) {
            cover(x0, up.x0, up.y0, y);
            cover(up.x1, x1, up.y0, y);
            cover(x0, x1, y, y + 1);
            next_.push_back(Run{x0, x1, up.y0, waste, marked});
            continued = true;
            ++o;
          }
        }
      }
      if (!continued) {
        for (std::size_t h = 0; h < hits; ++h) emit(open_[o++], y);
        cover(run.x0, run.x1, y, y + 1);
        next_.push_back(run);
      }
    }
    while (o < open_.size()) emit(open_[o++], y);
    open_.swap(next_);
  }
}
