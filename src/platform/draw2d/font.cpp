// SDL2_ttf fonts found through fontconfig, and the dialog unit conversion.
#include "platform/draw2d/font.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <utility>

namespace plat {
namespace {

// Turns a font description into an open SDL2_ttf face, measures text with it, and converts dialog
// units to pixels. The constructor asks fontconfig for a file first and falls back to fixed DejaVu
// paths, the plain face last. Whichever route succeeds leaves the face in font_ and its file in
// path_; if none does, font_ stays null and the measuring methods return zeros.
constexpr int kScreenDpi = 96;
constexpr const char* kFallbackRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFallbackBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kFallbackItalic = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf";
constexpr const char* kFallbackBoldItalic =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf";

// The static is set on the first call only, so a failed TTF_Init is remembered and not retried.
bool EnsureTtf() {
  // The library stays open for the life of the process: stock fonts outlive everything.
  static const bool ok = TTF_WasInit() > 0 || TTF_Init() == 0;
  return ok;
}

// The file and collection index fontconfig picks for the description; false when none.
bool FindFace(const FontDesc& desc, std::string* path, int* index) {
  // The family is parsed as a fontconfig pattern, not taken as a plain name.
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(desc.family.c_str()));
  if (!pattern) return false;
  FcPatternAddInteger(pattern, FC_WEIGHT, desc.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, desc.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // SDL2_ttf reads TrueType and OpenType outlines only.
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  bool found = false;
  // FcFontMatch expects both substitutions to have been applied to the pattern first.
  if (FcConfigSubstitute(nullptr, pattern, FcMatchPattern)) {
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
      FcChar8* file = nullptr;
      int face = 0;
      // The file string belongs to match, so it is copied into *path before match is destroyed.
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        if (FcPatternGetInteger(match, FC_INDEX, 0, &face) != FcResultMatch) face = 0;
        *path = reinterpret_cast<const char*>(file);
        *index = face;
        found = true;
      }
      FcPatternDestroy(match);
    }
  }
  FcPatternDestroy(pattern);
  return found;
}

const char* FallbackPath(const FontDesc& desc) {
  if (desc.bold) return desc.italic ? kFallbackBoldItalic : kFallbackBold;
  return desc.italic ? kFallbackItalic : kFallbackRegular;
}

}  // namespace

Font::Font(const FontDesc& desc) {
  // Stored before any early return, so Describe() reports the request even when no face opens.
  desc_ = desc;
  if (!EnsureTtf() || desc.pointSize <= 0) return;
  std::string path;
  int index = 0;
  if (FindFace(desc, &path, &index)) {
    font_ = TTF_OpenFontIndexDPI(path.c_str(), desc.pointSize, index, kScreenDpi, kScreenDpi);
    if (font_) path_ = path;
  }
  if (!font_) OpenFile(FallbackPath(desc), desc);
  // A plain description has already tried this path, so only bold or italic ones get another
  // attempt.
  if (!font_ && (desc.bold || desc.italic)) OpenFile(kFallbackRegular, desc);
  // Sets the style for the fontconfig route, and replaces the one OpenFile set, which never
  // includes bold.
  if (font_) {
    int style = TTF_STYLE_NORMAL;
    // A face found by weight is bold already; only the regular fallback needs emboldening.
    if (desc.bold && path_ == kFallbackRegular) style |= TTF_STYLE_BOLD;
    if (desc.underline) style |= TTF_STYLE_UNDERLINE;
    TTF_SetFontStyle(font_, style);
  }
}

Font::~Font() { Close(); }

// Nulling the source's pointer keeps its destructor from closing the face that has moved here.
Font::Font(Font&& other) noexcept
    : font_(std::exchange(other.font_, nullptr)),
      desc_(std::move(other.desc_)),
      path_(std::move(other.path_)) {}

Font& Font::operator=(Font&& other) noexcept {
  // Without this test, self-assignment would close the face and leave no font.
  if (this != &other) {
    Close();
    font_ = std::exchange(other.font_, nullptr);
    desc_ = std::move(other.desc_);
    path_ = std::move(other.path_);
  }
  return *this;
}

void Font::Close() {
  if (font_) TTF_CloseFont(font_);
  font_ = nullptr;
  path_.clear();
}

bool Font::OpenFile(const std::string& path, const FontDesc& desc) {
  // The old face goes first, so a failed open leaves no font, not the previous one.
  Close();
  desc_ = desc;
  if (!EnsureTtf() || desc.pointSize <= 0) return false;
  font_ = TTF_OpenFontIndexDPI(path.c_str(), desc.pointSize, 0, kScreenDpi, kScreenDpi);
  if (!font_) return false;
  path_ = path;
  int style = TTF_STYLE_NORMAL;
  if (desc.underline) style |= TTF_STYLE_UNDERLINE;
  TTF_SetFontStyle(font_, style);
  return true;
}

FontDesc Font::DialogFontDesc(bool bold, bool underline) {
  FontDesc desc;
  desc.family = "sans";
  desc.pointSize = 8;
  desc.bold = bold;
  desc.underline = underline;
  return desc;
}

const Font& Font::DialogFont() {
  // Never freed: fonts selected into contexts may be used until the process ends.
  static const Font* font = new Font(DialogFontDesc());
  return *font;
}

const Font& Font::SystemFont() {
  static const Font* font = new Font(FontDesc{"sans", 10, true, false, false});
  return *font;
}

int Font::Height() const { return font_ ? TTF_FontHeight(font_) : 0; }

int Font::Ascent() const { return font_ ? TTF_FontAscent(font_) : 0; }

Size Font::Measure(std::string_view text) const {
  if (!font_) return Size{};
  Size size{0, Height()};
  if (text.empty()) return size;
  // A string_view need not end in a NUL, which TTF_SizeUTF8 relies on. If measuring fails, the
  // width stays 0 and the height is kept.
  std::string line(text);
  int w = 0;
  int h = 0;
  if (TTF_SizeUTF8(font_, line.c_str(), &w, &h) == 0) size.cx = w;
  return size;
}

namespace {
// MulDiv's rounding: to the nearest, halves away from zero.
int MulDivRound(int value, int mul, int div) {
  // The product is widened first so that it cannot overflow int.
  const long long p = static_cast<long long>(value) * mul;
  // For 3 horizontal units, 3 * 6 = 18 and (18 + 2) / 4 = 5; -3 gives -5. Negating first is needed
  // because integer division truncates towards zero.
  return static_cast<int>(p >= 0 ? (p + div / 2) / div : -((-p + div / 2) / div));
}
}  // namespace

int DialogUnitsToPixelsX(int x) { return MulDivRound(x, kDialogBaseUnitX, 4); }
int DialogUnitsToPixelsY(int y) { return MulDivRound(y, kDialogBaseUnitY, 8); }

// Converts edges, not sizes, so boxes sharing an edge in units still share it in pixels. Widths
// can therefore differ by position: left 1 and right 4 become 2 and 6, 4 pixels wide, while 3
// units alone convert to 5.
Rect DialogUnitsToPixels(const Rect& units) {
  return Rect{DialogUnitsToPixelsX(units.left), DialogUnitsToPixelsY(units.top),
              DialogUnitsToPixelsX(units.right), DialogUnitsToPixelsY(units.bottom)};
}

}  // namespace plat
