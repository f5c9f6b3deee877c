// Points, sizes and rectangles in pixels: window rectangles, client areas, hit tests and
// drawing boxes.
#pragma once

namespace plat {

struct Point {
  int x = 0, y = 0;
};

struct Size {
  int cx = 0;  // width in pixels
  int cy = 0;  // height in pixels
};

// Left/top inclusive, right/bottom exclusive.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  bool Contains(int x, int y) const { return Contains(Point{x, y}); }
  // The box moved by (dx, dy).
  [[nodiscard]] Rect Offset(int dx, int dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }
  // The box grown by dx on the left and right and dy on the top and bottom (negative shrinks).
  [[nodiscard]] Rect Inflate(int dx, int dy) const {
    return {left - dx, top - dy, right + dx, bottom + dy};
  }
};

inline bool operator==(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

// The common part of two boxes; an empty box (all zero) when they do not overlap.
inline Rect Intersect(const Rect& a, const Rect& b) {
  Rect r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
         a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
  if (r.IsEmpty()) return Rect{};
  return r;
}

}  // namespace plat
