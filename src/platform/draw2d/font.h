// Fonts for the software-drawn windows: SDL2_ttf faces found through fontconfig, and the
// dialog base units that follow from the dialog font.
#pragma once
#include <string>
#include <string_view>

#include "platform/draw2d/rect.h"

struct _TTF_Font;

namespace plat {

// What a font is made from; copy one from Font::Describe(), change a field, create anew.
struct FontDesc {
  std::string family = "sans";  // fontconfig family or pattern, e.g. "sans", "DejaVu Sans"
  int pointSize = 8;            // points at 96 dots per inch
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

// A font that may be missing: without a face ("no font") text measures as zero and is not
// drawn, so a machine without fonts still runs. Move-only; closes its face.
class Font {
 public:
  Font() = default;
  // Finds the face through fontconfig; falls back to DejaVu Sans by path; else no font.
  explicit Font(const FontDesc& desc);
  ~Font();
  Font(Font&& other) noexcept;
  Font& operator=(Font&& other) noexcept;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Opens the face in that file (collection index 0) at desc's size and style, ignoring
  // desc.family. False (and no font) when the file cannot be opened.
  bool OpenFile(const std::string& path, const FontDesc& desc);

  // The dialogs' font: a sans face at 8 points, 96 dpi; bold and underline on request.
  static FontDesc DialogFontDesc(bool bold = false, bool underline = false);
  // Process-wide fonts that live until exit: the dialog font, and the system font that a
  // fresh drawing context starts with (a bold sans, like the classic system font).
  static const Font& DialogFont();
  static const Font& SystemFont();

  bool IsOpen() const { return font_ != nullptr; }
  const FontDesc& Describe() const { return desc_; }
  // The file the face came from; empty for no font.
  const std::string& Path() const { return path_; }
  // Line height (ascent + descent) in pixels; 0 for no font.
  int Height() const;
  // Pixels from the top of a line to the baseline; 0 for no font.
  int Ascent() const;
  // Width and height in pixels of one line of UTF-8 text; {0, 0} for no font. The height is
  // Height() for any text, empty text included (width 0).
  Size Measure(std::string_view text) const;

  // The SDL2_ttf face for the drawing code; null for no font.
  _TTF_Font* Handle() const { return font_; }

 private:
  void Close();

  _TTF_Font* font_ = nullptr;
  FontDesc desc_;
  std::string path_;
};

// Dialog base units of the dialog font, in pixels: a dialog unit is a quarter of the
// horizontal and an eighth of the vertical base unit.
constexpr int kDialogBaseUnitX = 6;
constexpr int kDialogBaseUnitY = 13;

// Converts dialog units to pixels as dialog templates are laid out: x * 6 / 4 and
// y * 13 / 8, each rounded to the nearest pixel (halves away from zero).
int DialogUnitsToPixelsX(int x);
int DialogUnitsToPixelsY(int y);
Rect DialogUnitsToPixels(const Rect& units);

}  // namespace plat
