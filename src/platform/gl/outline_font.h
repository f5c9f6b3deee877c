// Extruded 3D glyphs compiled into OpenGL display lists from the outlines of a bold sans
// face: front and back faces tessellated by GLU, side walls between them, em height 1.0.
#pragma once
#include <memory>
#include <string>

namespace plat {

// One glyph's measurements in em units (x right, y up, pen position at the origin).
struct GlyphMetrics {
  float blackBoxX, blackBoxY;  // width and height of the ink box
  float originX, originY;      // the ink box's top-left corner relative to the pen
  float advanceX, advanceY;    // the translation that ends the glyph's list
};

class OutlineFont {
 public:
  // Opens the bold sans face fontconfig prefers (DejaVu Sans Bold if it names none). When
  // no face can be opened, ok() is false and one line on standard error says so.
  OutlineFont();
  // Starts looking up, on a thread of its own, the face the next default-constructed font
  // opens: fontconfig (safe to use from several threads) reads its whole configuration the
  // first time, some milliseconds that a caller can spend on something else meanwhile.
  static void FindFaceAhead();
  // Opens exactly this font file, with the same report when it cannot.
  explicit OutlineFont(const std::string& file);
  ~OutlineFont();
  OutlineFont(const OutlineFont&) = delete;
  OutlineFont& operator=(const OutlineFont&) = delete;

  bool ok() const;
  // The font file in use, empty when none.
  const std::string& path() const;

  // Compiles display lists base .. base+count-1 for character codes first .. first+count-1
  // (Latin-1), with the front face at z = 0 and the back face at z = -depth. Each list ends
  // with a translation by the glyph's advance; a code without a glyph, or every code when
  // there is no face, gets an empty list. `metrics` (count records) may be null. Needs a
  // current GL context.
  void BuildLists(unsigned int base, int first, int count, float depth,
                  GlyphMetrics* metrics) const;
  // The measurements BuildLists would give codes first .. first+count-1, without building any
  // geometry (all zero for a code without a glyph, or every code when there is no face).
  void Measure(int first, int count, GlyphMetrics* metrics) const;

 private:
  struct Face;
  std::unique_ptr<Face> face_;
  std::string path_;
};

}  // namespace plat
