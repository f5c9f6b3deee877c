// A 2D drawing context over a 32-bit software surface: fills, pens, shapes, text and blits
// with a window origin and a clip box.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/draw2d/bitmap.h"
#include "platform/draw2d/colour.h"
#include "platform/draw2d/font.h"
#include "platform/draw2d/rect.h"

struct SDL_Surface;

namespace plat {

// How shapes and pens put their pixels down.
enum class RasterMode {
  kCopy,    // the pen or brush colour replaces the pixel
  kInvert,  // the pixel becomes its inverse, whatever the pen or brush colour
};

// Whether text first paints its cell with the background colour.
enum class BackgroundMode { kTransparent, kOpaque };

// A 1-pixel solid pen, or none (shapes get no outline).
struct Pen {
  bool visible = true;
  Colour colour = Rgb(0, 0, 0);
  static Pen Solid(Colour c) { return Pen{true, c}; }
  static Pen None() { return Pen{false, 0}; }
};

// A solid brush, or a hollow one (shapes get no interior).
struct Brush {
  bool hollow = false;
  Colour colour = Rgb(255, 255, 255);
  static Brush Solid(Colour c) { return Brush{false, c}; }
  static Brush Hollow() { return Brush{true, 0}; }
};

// Format flags of Dc::DrawText; combine with |.
enum TextFormat : unsigned {
  kTextLeft = 0,
  kTextCenter = 1u << 0,  // centre each line horizontally in the box
  kTextRight = 1u << 1,   // align each line to the right edge
  kTextTop = 0,
  kTextVCenter = 1u << 2,     // centre the text block vertically in the box
  kTextBottom = 1u << 3,      // align the text block to the bottom edge
  kTextSingleLine = 1u << 4,  // line breaks are ordinary characters
  kTextCalcRect = 1u << 5,    // draw nothing: keep left/top, set right/bottom to the text's size
  kTextNoPrefix = 1u << 6,    // '&' is an ordinary character
  kTextNoClip = 1u << 7,      // do not cut the text at the box's edges
  kTextDisabled = 1u << 8,    // embossed: highlight copy one pixel right/down, then shadow
};

// Pixel returned by GetPixel for a point outside the surface or the clip box.
constexpr Colour kInvalidColour = 0xFFFFFFFFu;

// A drawing context. Logical point (x, y) lands on surface pixel (x - origin.x, y - origin.y);
// nothing is drawn outside the clip box, which always lies inside the surface. A fresh
// context has origin (0, 0), the whole surface as clip box, a black pen, a white brush, copy
// mode, black text on an opaque white background and the system font (Font::SystemFont()).
// A context that failed to bind (IsValid() false) draws nothing.
class Dc {
 public:
  // Draws on the bitmap, which must outlive the context.
  explicit Dc(Bitmap& target);
  // Draws on an SDL surface (a window's surface, say) with 32-bit xRGB pixels; locks it while
  // the context lives when SDL needs that. Any other pixel format gives an invalid context.
  explicit Dc(SDL_Surface* target);
  virtual ~Dc();
  Dc(const Dc&) = delete;
  Dc& operator=(const Dc&) = delete;

  bool IsValid() const { return pixels_ != nullptr; }
  int SurfaceWidth() const { return width_; }
  int SurfaceHeight() const { return height_; }

  // --- Coordinates and clipping -------------------------------------------------------------
  // Sets the logical point that maps to the surface's top-left pixel; returns the old one.
  Point SetWindowOrigin(int x, int y);
  // The clip box in logical coordinates.
  Rect ClipBox() const;
  // Clip box = the box (logical) cut to the surface.
  void SetClipRect(const Rect& box);
  // Clip box = the current one cut to the box (logical).
  void IntersectClipRect(const Rect& box);
  // Clip box = the whole surface.
  void ResetClip();

  // --- Drawing state; each setter returns the previous value --------------------------------
  Pen SelectPen(const Pen& pen);
  Brush SelectBrush(const Brush& brush);
  // Null selects the system font. The font must outlive its selection.
  const Font* SelectFont(const Font* font);
  const Font& CurrentFont() const;
  RasterMode SetRasterMode(RasterMode mode);
  Colour SetTextColour(Colour colour);
  Colour SetBackColour(Colour colour);
  BackgroundMode SetBackgroundMode(BackgroundMode mode);
  Colour TextColour() const { return textColour_; }
  BackgroundMode CurrentBackgroundMode() const { return backMode_; }

  // --- Pixels, fills, lines and shapes ------------------------------------------------------
  // The colour at a logical point; kInvalidColour outside the clip box.
  Colour GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Colour colour);
  // Paints the box with a solid colour; the raster mode does not apply.
  void FillRect(const Rect& box, Colour colour);
  // Inverts every pixel of the box.
  void InvertRect(const Rect& box);
  // Moves the current position without drawing.
  void MoveTo(int x, int y);
  // Draws with the pen from the current position to (x, y), leaving (x, y) itself unpainted,
  // and makes (x, y) the current position. No pen: only the position moves.
  void LineTo(int x, int y);
  Point CurrentPosition() const { return position_; }
  // Outline with the pen on the box's outermost pixels, interior with the brush. Without a
  // pen the brush covers the box less its last column and row.
  void Rectangle(const Rect& box);
  // The ellipse inscribed in the box: a 1-pixel outline with the pen, interior with the
  // brush; every pixel is drawn once, so inverting twice restores the picture. Without a pen
  // the box loses its last column and row, as for Rectangle.
  void Ellipse(const Rect& box);

  // --- Text (UTF-8) ----------------------------------------------------------------------
  // One line with its top-left corner at (x, y), no prefix processing; with an opaque
  // background the text's cell (width x font height) is painted first.
  void TextOut(int x, int y, std::string_view text);
  // The size one line or a block of lines takes in the current font (kTextSingleLine,
  // kTextNoPrefix apply; a block is as wide as its widest line).
  Size MeasureText(std::string_view text, unsigned format = kTextSingleLine) const;
  // Draws text in the box per format: '&' underlines the next character and is not shown,
  // "&&" shows one '&' (unless kTextNoPrefix); lines split at '\n' unless kTextSingleLine;
  // cut at the box unless kTextNoClip. With kTextCalcRect nothing is drawn and the box keeps
  // left/top and gets the text's width and height. Returns the text's height in pixels.
  int DrawText(std::string_view text, Rect* box, unsigned format);
  // Prefix text with its top-left corner at (x, y), in the text colour, or embossed in the
  // classic disabled style (highlight one pixel right and down, then shadow on top).
  void DrawStateText(int x, int y, std::string_view text, bool disabled);

  // --- Blits -------------------------------------------------------------------------------
  // Copies the w x h block of src at (sx, sy) to (x, y).
  void Blit(int x, int y, int w, int h, const Bitmap& src, int sx, int sy);
  // Same from another context; (sx, sy) are src's logical coordinates.
  void Blit(int x, int y, int w, int h, const Dc& src, int sx, int sy);
  // Copies the block, leaving pixels of src that have the key colour untouched.
  void BlitKeyed(int x, int y, int w, int h, const Bitmap& src, int sx, int sy, Colour key);
  // Blends the block over the target by src's alpha (straight, not premultiplied).
  void AlphaBlit(int x, int y, int w, int h, const Bitmap& src, int sx, int sy);
  // Draws a whole icon scaled to w x h (nearest pixel) at (x, y): blended by its alpha when
  // it has one, copied otherwise.
  void DrawIcon(int x, int y, const Bitmap& icon, int w = 24, int h = 24);

 protected:
  Dc() = default;
  // Binds the context to a 32-bit surface; resets origin, clip and current position.
  void Bind(std::uint32_t* pixels, int width, int height, int pitch_words);

 private:
  // Pen and brush pixels in device coordinates, through the raster mode and the clip box.
  void Plot(int dx, int dy, Colour colour);
  void PlotSpan(int dy, int dx0, int dx1, Colour colour);  // [dx0, dx1) of row dy
  // Copies one colour into a device box, cut to the clip box.
  void FillDevice(const Rect& device, std::uint32_t argb);
  // One line of text at logical (x, y), cut to the device box `cut`.
  void DrawTextLine(int x, int y, std::string_view line, bool prefix, Colour colour, bool opaque,
                    const Rect& cut);
  std::uint32_t* DevicePixel(int dx, int dy) const { return pixels_ + dy * pitch_ + dx; }

  std::uint32_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int pitch_ = 0;  // in pixels
  SDL_Surface* locked_ = nullptr;
  Point origin_;
  Rect clip_;  // device coordinates
  Point position_;
  Pen pen_;
  Brush brush_;
  const Font* font_ = nullptr;
  RasterMode raster_ = RasterMode::kCopy;
  Colour textColour_ = Rgb(0, 0, 0);
  Colour backColour_ = Rgb(255, 255, 255);
  BackgroundMode backMode_ = BackgroundMode::kOpaque;
};

}  // namespace plat
