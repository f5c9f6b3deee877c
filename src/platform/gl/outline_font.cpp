// OutlineFont: FreeType outlines found through fontconfig, flattened, tessellated with GLU and
// extruded into one display list per character code.
#include "platform/gl/outline_font.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <future>
#include <system_error>
#include <vector>

#include "platform/os/log.h"

namespace plat {

namespace {

const char* const kFallbackFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Largest distance, in em, between a curve and the straight pieces that replace it: far
// below a pixel even when a glyph fills a tenth of the screen.
constexpr double kFlatness = 0.001;
constexpr int kMaxPieces = 64;

using Vertex = std::array<double, 3>;
using Contour = std::vector<Vertex>;

// Collects an outline as closed polygons in font units while FreeType walks it.
struct Flattener {
  std::vector<Contour> contours;
  double flatnessUnits = 1.0;
  double lastX = 0.0, lastY = 0.0;

  void Add(double x, double y) {
    Contour& c = contours.back();
    if (c.empty() || c.back()[0] != x || c.back()[1] != y) c.push_back({x, y, 0.0});
    lastX = x;
    lastY = y;
  }
  // Pieces for a curve whose control polygon bends by `bend`: the error of n even pieces
  // falls with n squared.
  int Pieces(double bend) const {
    const int n = static_cast<int>(std::ceil(std::sqrt(bend / flatnessUnits)));
    return std::clamp(n, 1, kMaxPieces);
  }
};

Flattener& Of(void* user) { return *static_cast<Flattener*>(user); }

int MoveTo(const FT_Vector* to, void* user) {
  Flattener& f = Of(user);
  f.contours.emplace_back();
  f.Add(to->x, to->y);
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  Of(user).Add(to->x, to->y);
  return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  Flattener& f = Of(user);
  const double x0 = f.lastX, y0 = f.lastY;
  const double x1 = control->x, y1 = control->y, x2 = to->x, y2 = to->y;
  const double bend = std::hypot(x0 - 2 * x1 + x2, y0 - 2 * y1 + y2) / 4.0;
  const int n = f.Pieces(bend);
  for (int i = 1; i <= n; ++i) {
    const double t = static_cast<double>(i) / n, s = 1.0 - t;
    f.Add(s * s * x0 + 2 * s * t * x1 + t * t * x2, s * s * y0 + 2 * s * t * y1 + t * t * y2);
  }
  return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  Flattener& f = Of(user);
  const double x0 = f.lastX, y0 = f.lastY;
  const double x1 = c1->x, y1 = c1->y, x2 = c2->x, y2 = c2->y, x3 = to->x, y3 = to->y;
  const double bend = 0.75 * std::max(std::hypot(x0 - 2 * x1 + x2, y0 - 2 * y1 + y2),
                                      std::hypot(x1 - 2 * x2 + x3, y1 - 2 * y2 + y3));
  const int n = f.Pieces(bend);
  for (int i = 1; i <= n; ++i) {
    const double t = static_cast<double>(i) / n, s = 1.0 - t;
    const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
    f.Add(a * x0 + b * x1 + c * x2 + d * x3, a * y0 + b * y1 + c * y2 + d * y3);
  }
  return 0;
}

// The triangles GLU cuts a glyph's face into, as pointers to their corners.
struct Triangulation {
  std::vector<const GLdouble*> corners;  // three per triangle, counter-clockwise from +z
  std::deque<Vertex> extra;              // corners GLU made where outlines cross
};

Triangulation& Into(void* data) { return *static_cast<Triangulation*>(data); }

void TessBegin(GLenum, void*) {}
// Registering an edge-flag callback makes GLU hand out plain triangles only.
void TessEdgeFlag(GLboolean, void*) {}
void TessVertex(void* vertex, void* data) {
  Into(data).corners.push_back(static_cast<const GLdouble*>(vertex));
}
void TessEnd(void*) {}
void TessCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* data) {
  auto& extra = Into(data).extra;
  extra.push_back({coords[0], coords[1], coords[2]});
  *out = extra.back().data();
}
void TessError(GLenum, void*) {}  // a self-crossing outline loses a sliver; nothing to recover

struct TessDeleter {
  void operator()(GLUtesselator* t) const { gluDeleteTess(t); }
};
using Tess = std::unique_ptr<GLUtesselator, TessDeleter>;

Tess MakeTess() {
  Tess tess(gluNewTess());
  if (!tess) return tess;
  GLUtesselator* t = tess.get();
  gluTessCallback(t, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&TessBegin));
  gluTessCallback(t, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&TessEdgeFlag));
  gluTessCallback(t, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&TessVertex));
  gluTessCallback(t, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&TessEnd));
  gluTessCallback(t, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&TessCombine));
  gluTessCallback(t, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&TessError));
  gluTessNormal(t, 0.0, 0.0, 1.0);
  return tess;
}

// Cuts the glyph's face into triangles once; front and back are drawn from the same cut.
void Triangulate(GLUtesselator* tess, std::vector<Contour>& contours, Triangulation& out) {
  gluTessBeginPolygon(tess, &out);
  for (Contour& c : contours) {
    gluTessBeginContour(tess);
    for (Vertex& v : c) gluTessVertex(tess, v.data(), v.data());
    gluTessEndContour(tess);
  }
  gluTessEndPolygon(tess);
}

// The front face at z = 0 facing +z and the back face at z = -depth facing -z, each
// counter-clockwise seen from outside.
void DrawFaces(const Triangulation& cut, double depth) {
  const auto& c = cut.corners;
  const std::size_t n = c.size() - c.size() % 3;
  glBegin(GL_TRIANGLES);
  glNormal3d(0.0, 0.0, 1.0);
  for (std::size_t i = 0; i < n; ++i) glVertex3d(c[i][0], c[i][1], 0.0);
  glNormal3d(0.0, 0.0, -1.0);
  for (std::size_t i = 0; i < n; i += 3) {
    glVertex3d(c[i][0], c[i][1], -depth);
    glVertex3d(c[i + 2][0], c[i + 2][1], -depth);
    glVertex3d(c[i + 1][0], c[i + 1][1], -depth);
  }
  glEnd();
}

// The walls between the faces, one flat quad per outline edge, normals pointing out of the
// ink. `inkOnRight` is true for outlines whose filled side lies right of their direction.
void DrawWalls(const std::vector<Contour>& contours, double depth, bool inkOnRight) {
  const double sign = inkOnRight ? 1.0 : -1.0;
  glBegin(GL_QUADS);
  for (const Contour& c : contours) {
    for (std::size_t i = 0; i < c.size(); ++i) {
      const Vertex& p = c[i];
      const Vertex& q = c[(i + 1) % c.size()];
      const double dx = q[0] - p[0], dy = q[1] - p[1];
      const double len = std::hypot(dx, dy);
      if (len == 0.0) continue;
      glNormal3d(sign * -dy / len, sign * dx / len, 0.0);
      const Vertex* first = &p;
      const Vertex* second = &q;
      if (!inkOnRight) std::swap(first, second);  // keep the quad counter-clockwise outside
      glVertex3d((*first)[0], (*first)[1], 0.0);
      glVertex3d((*second)[0], (*second)[1], 0.0);
      glVertex3d((*second)[0], (*second)[1], -depth);
      glVertex3d((*first)[0], (*first)[1], -depth);
    }
  }
  glEnd();
}

std::string FindBoldSans() {
  std::string path;
  if (!FcInit()) return path;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:bold"));
  if (pattern == nullptr) return path;
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* file = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
    path = reinterpret_cast<const char*>(file);
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return path;
}

// The face FindFaceAhead looks up, until the next default-constructed font takes it.
std::future<std::string>& FaceFoundAhead() {
  static std::future<std::string> s_found;
  return s_found;
}

std::string TakeBoldSans() {
  std::future<std::string>& ahead = FaceFoundAhead();
  return ahead.valid() ? ahead.get() : FindBoldSans();
}

}  // namespace

void OutlineFont::FindFaceAhead() {
  std::future<std::string>& ahead = FaceFoundAhead();
  if (ahead.valid()) return;
  try {
    ahead = std::async(std::launch::async, FindBoldSans);
  } catch (const std::system_error&) {
    ahead = {};  // the constructor looks it up itself
  }
}

struct OutlineFont::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Face() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
  bool Open(const std::string& file) {
    if (file.empty()) return false;
    if (face != nullptr) FT_Done_Face(face);
    face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0) {
      face = nullptr;
      return false;
    }
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0 ||
        FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
      FT_Done_Face(face);
      face = nullptr;
      return false;
    }
    return true;
  }
};

namespace {

void ReportMissingFace() {
  static bool s_bReported = false;
  if (s_bReported) return;
  s_bReported = true;
  Log("no usable bold sans outline font; 3D text stays empty");
}

// The glyph's measurements in em units; `slot` holds the glyph loaded unscaled.
GlyphMetrics MetricsOf(const FT_GlyphSlot slot, double em) {
  const FT_Glyph_Metrics& g = slot->metrics;
  GlyphMetrics m{};
  m.blackBoxX = static_cast<float>(g.width / em);
  m.blackBoxY = static_cast<float>(g.height / em);
  m.originX = static_cast<float>(g.horiBearingX / em);
  m.originY = static_cast<float>(g.horiBearingY / em);
  m.advanceX = static_cast<float>(g.horiAdvance / em);
  return m;
}

constexpr FT_Int32 kLoadOutline = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

}  // namespace

OutlineFont::OutlineFont() : face_(std::make_unique<Face>()) {
  if (FT_Init_FreeType(&face_->library) != 0) face_->library = nullptr;
  if (face_->library != nullptr) {
    for (const std::string& file : {TakeBoldSans(), std::string(kFallbackFace)}) {
      if (face_->Open(file)) {
        path_ = file;
        break;
      }
    }
  }
  if (!ok()) ReportMissingFace();
}

OutlineFont::OutlineFont(const std::string& file) : face_(std::make_unique<Face>()) {
  if (FT_Init_FreeType(&face_->library) != 0) face_->library = nullptr;
  if (face_->library != nullptr && face_->Open(file)) path_ = file;
  if (!ok()) ReportMissingFace();
}

OutlineFont::~OutlineFont() = default;

bool OutlineFont::ok() const { return face_->face != nullptr; }

const std::string& OutlineFont::path() const { return path_; }

void OutlineFont::BuildLists(unsigned int base, int first, int count, float depth,
                             GlyphMetrics* metrics) const {
  FT_Face face = face_->face;
  const double em = face != nullptr ? face->units_per_EM : 1.0;
  Tess tess;
  if (face != nullptr) tess = MakeTess();

  FT_Outline_Funcs walk{};
  walk.move_to = &MoveTo;
  walk.line_to = &LineTo;
  walk.conic_to = &ConicTo;
  walk.cubic_to = &CubicTo;

  for (int i = 0; i < count; ++i) {
    GlyphMetrics m{};
    glNewList(base + i, GL_COMPILE);
    const FT_UInt index =
        (face != nullptr && tess) ? FT_Get_Char_Index(face, static_cast<FT_ULong>(first + i)) : 0;
    if (index != 0 && FT_Load_Glyph(face, index, kLoadOutline) == 0) {
      const FT_GlyphSlot slot = face->glyph;
      Flattener flat;
      flat.flatnessUnits = kFlatness * em;
      if (slot->format == FT_GLYPH_FORMAT_OUTLINE &&
          FT_Outline_Decompose(&slot->outline, &walk, &flat) == 0) {
        std::vector<Contour> contours;
        for (Contour& c : flat.contours) {
          if (c.size() > 1 && c.front() == c.back()) c.pop_back();
          if (c.size() < 3) continue;
          for (Vertex& v : c) {
            v[0] /= em;
            v[1] /= em;
          }
          contours.push_back(std::move(c));
        }
        if (!contours.empty()) {
          // Holes come out of the font's own fill rule.
          GLUtesselator* t = tess.get();
          const bool evenOdd = (slot->outline.flags & FT_OUTLINE_EVEN_ODD_FILL) != 0;
          gluTessProperty(t, GLU_TESS_WINDING_RULE,
                          evenOdd ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_NONZERO);
          Triangulation cut;
          Triangulate(t, contours, cut);
          const bool inkOnRight =
              FT_Outline_Get_Orientation(&slot->outline) != FT_ORIENTATION_POSTSCRIPT;
          DrawFaces(cut, depth);
          DrawWalls(contours, depth, inkOnRight);
        }
      }
      m = MetricsOf(slot, em);
      glTranslatef(m.advanceX, 0.0f, 0.0f);
    }
    glEndList();
    if (metrics != nullptr) metrics[i] = m;
  }
}

void OutlineFont::Measure(int first, int count, GlyphMetrics* metrics) const {
  FT_Face face = face_->face;
  for (int i = 0; i < count; ++i) {
    metrics[i] = GlyphMetrics{};
    if (face == nullptr) continue;
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(first + i));
    if (index != 0 && FT_Load_Glyph(face, index, kLoadOutline) == 0)
      metrics[i] = MetricsOf(face->glyph, face->units_per_EM);
  }
}

}  // namespace plat
