// The software drawing context: fills, pens, shapes, text and blits on 32-bit surfaces.
#include "platform/draw2d/dc.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

namespace plat {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kRgbBits = 0x00FFFFFFu;
constexpr int kMaxShapeSide = 1 << 15;

// dst blended towards colour by coverage a (0..255).
std::uint32_t Blend(std::uint32_t dst, std::uint32_t colour, unsigned a) {
  if (a >= 255) return colour | kOpaque;
  if (a == 0) return dst;
  const unsigned inv = 255 - a;
  std::uint32_t out = kOpaque;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned d = (dst >> shift) & 0xFF;
    const unsigned c = (colour >> shift) & 0xFF;
    out |= static_cast<std::uint32_t>((c * a + d * inv + 127) / 255) << shift;
  }
  return out;
}

Rect Normalised(const Rect& r) {
  return Rect{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
              std::max(r.top, r.bottom)};
}

// One line of text with its prefix marks resolved: what is shown, and which characters of
// it (byte ranges) are underlined.
struct PrefixLine {
  static constexpr int kMaxMarks = 8;
  std::string shown;
  int marks = 0;
  std::size_t markBegin[kMaxMarks] = {};
  std::size_t markEnd[kMaxMarks] = {};
};

std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

PrefixLine ResolvePrefix(std::string_view text, bool prefix) {
  PrefixLine line;
  line.shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!prefix || c != '&') {
      line.shown.push_back(c);
      continue;
    }
    if (i + 1 >= text.size()) break;  // a lone '&' at the end shows nothing
    if (text[i + 1] == '&') {
      line.shown.push_back('&');
      ++i;
      continue;
    }
    const std::size_t len =
        std::min(Utf8Length(static_cast<unsigned char>(text[i + 1])), text.size() - i - 1);
    if (line.marks < PrefixLine::kMaxMarks) {
      line.markBegin[line.marks] = line.shown.size();
      line.markEnd[line.marks] = line.shown.size() + len;
      ++line.marks;
    }
    line.shown.append(text.substr(i + 1, len));
    i += len;
  }
  // Single-line text shows line breaks as blanks.
  std::replace_if(
      line.shown.begin(), line.shown.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return line;
}

// Splits text into lines at '\n' (dropping a '\r' before it), or gives it whole.
template <typename Fn>
void ForEachLine(std::string_view text, bool single_line, Fn&& fn) {
  if (single_line) {
    fn(text);
    return;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    std::string_view line =
        text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    fn(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

}  // namespace

// --- Binding -------------------------------------------------------------------------------

Dc::Dc(Bitmap& target) {
  if (target.IsEmpty()) return;
  Bind(target.Row(0), target.Width(), target.Height(),
       target.Surface()->pitch / static_cast<int>(sizeof(std::uint32_t)));
}

Dc::Dc(SDL_Surface* target) {
  if (!target || !target->format || target->format->BytesPerPixel != 4 ||
      target->format->Rmask != 0x00FF0000u || target->format->Gmask != 0x0000FF00u ||
      target->format->Bmask != 0x000000FFu || target->w <= 0 || target->h <= 0) {
    return;
  }
  if (SDL_MUSTLOCK(target)) {
    if (SDL_LockSurface(target) != 0) return;
    locked_ = target;
  }
  Bind(static_cast<std::uint32_t*>(target->pixels), target->w, target->h,
       target->pitch / static_cast<int>(sizeof(std::uint32_t)));
}

Dc::~Dc() {
  if (locked_) SDL_UnlockSurface(locked_);
}

void Dc::Bind(std::uint32_t* pixels, int width, int height, int pitch_words) {
  pixels_ = pixels;
  width_ = pixels ? width : 0;
  height_ = pixels ? height : 0;
  pitch_ = pitch_words;
  origin_ = Point{};
  position_ = Point{};
  clip_ = Rect{0, 0, width_, height_};
}

// --- Coordinates and clipping ----------------------------------------------------------------

Point Dc::SetWindowOrigin(int x, int y) { return std::exchange(origin_, Point{x, y}); }

Rect Dc::ClipBox() const {
  Rect r = clip_;
  r.Offset(origin_.x, origin_.y);
  return r;
}

void Dc::SetClipRect(const Rect& box) {
  Rect device = Normalised(box);
  device.Offset(-origin_.x, -origin_.y);
  clip_ = Intersect(device, Rect{0, 0, width_, height_});
}

void Dc::IntersectClipRect(const Rect& box) {
  Rect device = Normalised(box);
  device.Offset(-origin_.x, -origin_.y);
  clip_ = Intersect(clip_, device);
}

void Dc::ResetClip() { clip_ = Rect{0, 0, width_, height_}; }

// --- State -----------------------------------------------------------------------------------

Pen Dc::SelectPen(const Pen& pen) { return std::exchange(pen_, pen); }
Brush Dc::SelectBrush(const Brush& brush) { return std::exchange(brush_, brush); }
const Font* Dc::SelectFont(const Font* font) {
  const Font* old = &CurrentFont();
  font_ = font;
  return old;
}
const Font& Dc::CurrentFont() const { return font_ ? *font_ : Font::SystemFont(); }
RasterMode Dc::SetRasterMode(RasterMode mode) { return std::exchange(raster_, mode); }
Colour Dc::SetTextColour(Colour colour) { return std::exchange(textColour_, colour); }
Colour Dc::SetBackColour(Colour colour) { return std::exchange(backColour_, colour); }
BackgroundMode Dc::SetBackgroundMode(BackgroundMode mode) { return std::exchange(backMode_, mode); }

// --- Pixels and fills ------------------------------------------------------------------------

Colour Dc::GetPixel(int x, int y) const {
  const int dx = x - origin_.x;
  const int dy = y - origin_.y;
  if (!clip_.Contains(dx, dy)) return kInvalidColour;
  return FromArgb(*DevicePixel(dx, dy));
}

void Dc::SetPixel(int x, int y, Colour colour) {
  const int dx = x - origin_.x;
  const int dy = y - origin_.y;
  if (clip_.Contains(dx, dy)) *DevicePixel(dx, dy) = ToArgb(colour);
}

void Dc::Plot(int dx, int dy, Colour colour) {
  if (!clip_.Contains(dx, dy)) return;
  std::uint32_t* p = DevicePixel(dx, dy);
  *p = raster_ == RasterMode::kInvert ? (*p ^ kRgbBits) | kOpaque : ToArgb(colour);
}

void Dc::PlotSpan(int dy, int dx0, int dx1, Colour colour) {
  if (dy < clip_.top || dy >= clip_.bottom) return;
  dx0 = std::max(dx0, clip_.left);
  dx1 = std::min(dx1, clip_.right);
  std::uint32_t* p = DevicePixel(0, dy);
  if (raster_ == RasterMode::kInvert) {
    for (int x = dx0; x < dx1; ++x) p[x] = (p[x] ^ kRgbBits) | kOpaque;
  } else {
    const std::uint32_t argb = ToArgb(colour);
    for (int x = dx0; x < dx1; ++x) p[x] = argb;
  }
}

void Dc::FillDevice(const Rect& device, std::uint32_t argb) {
  const Rect r = Intersect(device, clip_);
  for (int y = r.top; y < r.bottom; ++y) {
    std::uint32_t* p = DevicePixel(0, y);
    for (int x = r.left; x < r.right; ++x) p[x] = argb;
  }
}

void Dc::FillRect(const Rect& box, Colour colour) {
  Rect device = box;
  device.Offset(-origin_.x, -origin_.y);
  FillDevice(device, ToArgb(colour));
}

void Dc::InvertRect(const Rect& box) {
  Rect device = Normalised(box);
  device.Offset(-origin_.x, -origin_.y);
  const RasterMode old = std::exchange(raster_, RasterMode::kInvert);
  for (int y = device.top; y < device.bottom; ++y) PlotSpan(y, device.left, device.right, 0);
  raster_ = old;
}

// --- Lines and shapes ------------------------------------------------------------------------

void Dc::MoveTo(int x, int y) { position_ = Point{x, y}; }

void Dc::LineTo(int x, int y) {
  const Point from = std::exchange(position_, Point{x, y});
  if (!pen_.visible) return;
  // Bresenham from the start up to, not including, the end point, so that joined segments
  // paint each corner once.
  int px = from.x - origin_.x;
  int py = from.y - origin_.y;
  const int ex = x - origin_.x;
  const int ey = y - origin_.y;
  const int adx = std::abs(ex - px);
  const int ady = -std::abs(ey - py);
  if (std::max(px, ex) < clip_.left || std::min(px, ex) >= clip_.right ||
      std::max(py, ey) < clip_.top || std::min(py, ey) >= clip_.bottom) {
    return;
  }
  const int sx = px < ex ? 1 : -1;
  const int sy = py < ey ? 1 : -1;
  int err = adx + ady;
  while (px != ex || py != ey) {
    Plot(px, py, pen_.colour);
    const int e2 = 2 * err;
    if (e2 >= ady) {
      err += ady;
      px += sx;
    }
    if (e2 <= adx) {
      err += adx;
      py += sy;
    }
  }
}

void Dc::Rectangle(const Rect& box) {
  Rect r = Normalised(box);
  r.Offset(-origin_.x, -origin_.y);
  if (!pen_.visible) {
    --r.right;
    --r.bottom;
    if (r.IsEmpty() || brush_.hollow) return;
    for (int y = r.top; y < r.bottom; ++y) PlotSpan(y, r.left, r.right, brush_.colour);
    return;
  }
  if (r.IsEmpty()) return;
  PlotSpan(r.top, r.left, r.right, pen_.colour);
  if (r.bottom - 1 > r.top) PlotSpan(r.bottom - 1, r.left, r.right, pen_.colour);
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    Plot(r.left, y, pen_.colour);
    if (r.right - 1 > r.left) Plot(r.right - 1, y, pen_.colour);
    if (!brush_.hollow) PlotSpan(y, r.left + 1, r.right - 1, brush_.colour);
  }
}

namespace {

// Pixels of row `row` (0 = top) inside the ellipse inscribed in a w x h box: a pixel is
// inside when its centre is, tested exactly in integers. Thin or flat ellipses would then
// stop short of their box, so the middle row(s) always span the full width and every row
// holds at least the middle pixel(s): the ellipse meets each side of its box. Gives
// [x0, x1] relative to the box's left edge; false for a row outside the box.
bool EllipseSpan(std::int64_t w, std::int64_t h, int row, int* x0, int* x1) {
  if (row < 0 || row >= h) return false;
  if (2 * row + 1 == h || 2 * row == h || 2 * row + 2 == h) {
    *x0 = 0;
    *x1 = static_cast<int>(w - 1);
    return true;
  }
  // With u = 2x + 1 - w and v = 2y + 1 - h (doubled offsets from the centre):
  // inside when u^2 h^2 + v^2 w^2 <= w^2 h^2.
  const std::int64_t v = 2 * row + 1 - h;
  const std::int64_t limit = w * w * (h * h - v * v);  // u^2 h^2 must not exceed this
  std::int64_t u = static_cast<std::int64_t>(std::sqrt(static_cast<double>(limit)) / h) + 1;
  while (u > 0 && u * u * h * h > limit) --u;
  if (((u - (1 - w)) & 1) != 0) --u;  // u has the parity of w + 1
  if (u < 0) u = (w & 1) ? 0 : 1;     // the middle pixel(s)
  *x0 = static_cast<int>((w - 1 - u) / 2);
  *x1 = static_cast<int>((w - 1 + u) / 2);
  return true;
}

}  // namespace

void Dc::Ellipse(const Rect& box) {
  Rect r = Normalised(box);
  r.Offset(-origin_.x, -origin_.y);
  if (!pen_.visible) {
    --r.right;
    --r.bottom;
    if (brush_.hollow) return;
  }
  // Beyond this the exact inside test would overflow; no surface is that big anyway.
  if (r.IsEmpty() || r.Width() > kMaxShapeSide || r.Height() > kMaxShapeSide) return;
  const int w = r.Width();
  const int h = r.Height();
  const int first = std::max(0, clip_.top - r.top);
  const int last = std::min(h, clip_.bottom - r.top);
  for (int row = first; row < last; ++row) {
    int x0, x1;
    if (!EllipseSpan(w, h, row, &x0, &x1)) continue;
    const int dy = r.top + row;
    if (!pen_.visible) {
      PlotSpan(dy, r.left + x0, r.left + x1 + 1, brush_.colour);
      continue;
    }
    // A pixel is on the outline when a 4-neighbour lies outside; the spans nest, so the
    // interior of this row is the part covered by both neighbouring rows, less the ends.
    int a0, a1, b0, b1;
    int i0 = x0 + 1;
    int i1 = x1 - 1;
    if (EllipseSpan(w, h, row - 1, &a0, &a1) && EllipseSpan(w, h, row + 1, &b0, &b1)) {
      i0 = std::max(i0, std::max(a0, b0));
      i1 = std::min(i1, std::min(a1, b1));
    } else {
      i1 = i0 - 1;  // top or bottom row: all outline
    }
    if (i0 > i1) {
      PlotSpan(dy, r.left + x0, r.left + x1 + 1, pen_.colour);
      continue;
    }
    PlotSpan(dy, r.left + x0, r.left + i0, pen_.colour);
    if (!brush_.hollow) PlotSpan(dy, r.left + i0, r.left + i1 + 1, brush_.colour);
    PlotSpan(dy, r.left + i1 + 1, r.left + x1 + 1, pen_.colour);
  }
}

// --- Text ------------------------------------------------------------------------------------

void Dc::DrawTextLine(int x, int y, std::string_view text, bool prefix, Colour colour, bool opaque,
                      const Rect& cut) {
  const Font& font = CurrentFont();
  if (!font.IsOpen() || !IsValid()) return;
  const PrefixLine line = ResolvePrefix(text, prefix);
  const int dx = x - origin_.x;
  const int dy = y - origin_.y;
  const int height = font.Height();
  const Size size = font.Measure(line.shown);
  const Rect area = Intersect(cut, clip_);
  if (opaque) {
    const Rect cell{dx, dy, dx + size.cx, dy + height};
    const Rect fill = Intersect(cell, area);
    for (int row = fill.top; row < fill.bottom; ++row) {
      std::uint32_t* p = DevicePixel(0, row);
      for (int col = fill.left; col < fill.right; ++col) p[col] = ToArgb(backColour_);
    }
  }
  const std::uint32_t argb = ToArgb(colour);
  if (!line.shown.empty()) {
    SDL_Surface* glyphs =
        TTF_RenderUTF8_Blended(font.Handle(), line.shown.c_str(), SDL_Color{255, 255, 255, 255});
    if (glyphs) {
      const Rect target = Intersect(Rect{dx, dy, dx + glyphs->w, dy + glyphs->h}, area);
      for (int row = target.top; row < target.bottom; ++row) {
        const std::uint32_t* src = reinterpret_cast<const std::uint32_t*>(
            static_cast<const unsigned char*>(glyphs->pixels) + (row - dy) * glyphs->pitch);
        std::uint32_t* p = DevicePixel(0, row);
        for (int col = target.left; col < target.right; ++col)
          p[col] = Blend(p[col], argb, src[col - dx] >> 24);
      }
      SDL_FreeSurface(glyphs);
    }
  }
  // The prefix underline sits just below the baseline, where the face's own underline goes.
  const int underline_row = dy + std::min(font.Ascent() + 1, height - 1);
  for (int i = 0; i < line.marks; ++i) {
    const int x0 = dx + font.Measure(std::string_view(line.shown).substr(0, line.markBegin[i])).cx;
    const int x1 = dx + font.Measure(std::string_view(line.shown).substr(0, line.markEnd[i])).cx;
    const Rect bar = Intersect(Rect{x0, underline_row, x1, underline_row + 1}, area);
    for (int col = bar.left; col < bar.right; ++col) *DevicePixel(col, bar.top) = argb;
  }
}

void Dc::TextOut(int x, int y, std::string_view text) {
  DrawTextLine(x, y, text, false, textColour_, backMode_ == BackgroundMode::kOpaque, clip_);
}

Size Dc::MeasureText(std::string_view text, unsigned format) const {
  const Font& font = CurrentFont();
  if (!font.IsOpen()) return Size{};
  const bool prefix = !(format & kTextNoPrefix);
  Size total;
  ForEachLine(text, (format & kTextSingleLine) != 0, [&](std::string_view line) {
    const Size size = font.Measure(ResolvePrefix(line, prefix).shown);
    total.cx = std::max(total.cx, size.cx);
    total.cy += size.cy;
  });
  return total;
}

int Dc::DrawText(std::string_view text, Rect* box, unsigned format) {
  if (!box) return 0;
  const Font& font = CurrentFont();
  const Size block = MeasureText(text, format);
  if (format & kTextCalcRect) {
    box->right = box->left + block.cx;
    box->bottom = box->top + block.cy;
    return block.cy;
  }
  if (!font.IsOpen()) return 0;
  const bool prefix = !(format & kTextNoPrefix);
  int top = box->top;
  if (format & kTextVCenter) {
    top = box->top + (box->Height() - block.cy) / 2;
  } else if (format & kTextBottom) {
    top = box->bottom - block.cy;
  }
  Rect cut = clip_;
  if (!(format & kTextNoClip)) {
    Rect device = *box;
    device.Offset(-origin_.x, -origin_.y);
    cut = Intersect(device, clip_);
  }
  const bool disabled = (format & kTextDisabled) != 0;
  const bool opaque = !disabled && backMode_ == BackgroundMode::kOpaque;
  int y = top;
  ForEachLine(text, (format & kTextSingleLine) != 0, [&](std::string_view line) {
    const int width = font.Measure(ResolvePrefix(line, prefix).shown).cx;
    int x = box->left;
    if (format & kTextCenter) {
      x = box->left + (box->Width() - width) / 2;
    } else if (format & kTextRight) {
      x = box->right - width;
    }
    if (disabled) {
      // The classic embossed look: a highlight copy one pixel down and right, the shadow
      // copy on top of it.
      DrawTextLine(x + 1, y + 1, line, prefix, sys::kButtonHighlight, false, cut);
      DrawTextLine(x, y, line, prefix, sys::kButtonShadow, false, cut);
    } else {
      DrawTextLine(x, y, line, prefix, textColour_, opaque, cut);
    }
    y += font.Height();
  });
  return block.cy;
}

void Dc::DrawStateText(int x, int y, std::string_view text, bool disabled) {
  Rect box{x, y, x, y};
  DrawText(text, &box,
           kTextSingleLine | kTextNoClip | (disabled ? static_cast<unsigned>(kTextDisabled) : 0u));
}

// --- Blits -----------------------------------------------------------------------------------

namespace {

// The part of a w x h blit from (sx, sy) in a source of sw x sh to device (dx, dy) that lies
// inside both the clip box and the source. Adjusts all values; false when nothing is left.
bool ClipBlit(const Rect& clip, int sw, int sh, int* dx, int* dy, int* w, int* h, int* sx,
              int* sy) {
  // In 64 bits: callers may pass any size, and x + w must not wrap.
  using Wide = std::int64_t;
  const Wide left = std::max({Wide{*dx}, Wide{clip.left}, Wide{*dx} - *sx});
  const Wide top = std::max({Wide{*dy}, Wide{clip.top}, Wide{*dy} - *sy});
  const Wide right = std::min({Wide{*dx} + *w, Wide{clip.right}, Wide{*dx} - *sx + sw});
  const Wide bottom = std::min({Wide{*dy} + *h, Wide{clip.bottom}, Wide{*dy} - *sy + sh});
  if (right <= left || bottom <= top) return false;
  *sx = static_cast<int>(*sx + (left - *dx));
  *sy = static_cast<int>(*sy + (top - *dy));
  *dx = static_cast<int>(left);
  *dy = static_cast<int>(top);
  *w = static_cast<int>(right - left);
  *h = static_cast<int>(bottom - top);
  return true;
}

}  // namespace

void Dc::Blit(int x, int y, int w, int h, const Bitmap& src, int sx, int sy) {
  int dx = x - origin_.x;
  int dy = y - origin_.y;
  if (src.IsEmpty() || !ClipBlit(clip_, src.Width(), src.Height(), &dx, &dy, &w, &h, &sx, &sy))
    return;
  for (int row = 0; row < h; ++row)
    std::copy_n(src.Row(sy + row) + sx, w, DevicePixel(dx, dy + row));
}

void Dc::Blit(int x, int y, int w, int h, const Dc& src, int sx, int sy) {
  int dx = x - origin_.x;
  int dy = y - origin_.y;
  sx -= src.origin_.x;
  sy -= src.origin_.y;
  if (!src.IsValid() || !ClipBlit(clip_, src.width_, src.height_, &dx, &dy, &w, &h, &sx, &sy))
    return;
  // A blit within one surface may overlap: walk the rows away from the destination, and
  // move each row as memmove does.
  const bool upward = src.pixels_ == pixels_ && dy > sy;
  for (int i = 0; i < h; ++i) {
    const int row = upward ? h - 1 - i : i;
    std::memmove(DevicePixel(dx, dy + row), src.DevicePixel(sx, sy + row),
                 static_cast<std::size_t>(w) * sizeof(std::uint32_t));
  }
}

void Dc::BlitKeyed(int x, int y, int w, int h, const Bitmap& src, int sx, int sy, Colour key) {
  int dx = x - origin_.x;
  int dy = y - origin_.y;
  if (src.IsEmpty() || !ClipBlit(clip_, src.Width(), src.Height(), &dx, &dy, &w, &h, &sx, &sy))
    return;
  const std::uint32_t key_rgb = ToArgb(key) & kRgbBits;
  for (int row = 0; row < h; ++row) {
    const std::uint32_t* from = src.Row(sy + row) + sx;
    std::uint32_t* to = DevicePixel(dx, dy + row);
    for (int col = 0; col < w; ++col)
      if ((from[col] & kRgbBits) != key_rgb) to[col] = from[col] | kOpaque;
  }
}

void Dc::AlphaBlit(int x, int y, int w, int h, const Bitmap& src, int sx, int sy) {
  int dx = x - origin_.x;
  int dy = y - origin_.y;
  if (src.IsEmpty() || !ClipBlit(clip_, src.Width(), src.Height(), &dx, &dy, &w, &h, &sx, &sy))
    return;
  for (int row = 0; row < h; ++row) {
    const std::uint32_t* from = src.Row(sy + row) + sx;
    std::uint32_t* to = DevicePixel(dx, dy + row);
    for (int col = 0; col < w; ++col)
      to[col] = Blend(to[col], from[col] & kRgbBits, from[col] >> 24);
  }
}

void Dc::DrawIcon(int x, int y, const Bitmap& icon, int w, int h) {
  if (icon.IsEmpty() || w <= 0 || h <= 0) return;
  const int dx = x - origin_.x;
  const int dy = y - origin_.y;
  const Rect target = Intersect(Rect{dx, dy, dx + w, dy + h}, clip_);
  const bool blend = icon.HasAlpha();
  for (int row = target.top; row < target.bottom; ++row) {
    const std::uint32_t* from =
        icon.Row(static_cast<int>(static_cast<std::int64_t>(row - dy) * icon.Height() / h));
    std::uint32_t* to = DevicePixel(0, row);
    for (int col = target.left; col < target.right; ++col) {
      const std::uint32_t s = from[static_cast<std::int64_t>(col - dx) * icon.Width() / w];
      to[col] = blend ? Blend(to[col], s & kRgbBits, s >> 24) : s | kOpaque;
    }
  }
}

}  // namespace plat
