// Drawing a fish: the ten mesh pieces scaled, displaced, bent station by station and
// mirrored, gathered into quad strips drawn from one array; and the rotation matrices that
// bend them.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <cmath>

#include "fish/dorsal_profile.h"
#include "fish/fish.h"
#include "fish/fish_detail.h"
#include "fish/fish_mesh.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

// One drawn point, laid out as GL_T2F_N3F_V3F.
struct DrawnPoint {
  float s, t;
  float nx, ny, nz;
  float x, y, z;
};

// Points, strips and strip vertices of a piece, and of the whole fish (mirrored pieces twice).
struct PieceSize {
  int points, strips, indices;
  constexpr PieceSize operator+(PieceSize o) const {
    return {points + o.points, strips + o.strips, indices + o.indices};
  }
};
template <int L, int P>
constexpr PieceSize SizeOf(const FishPoint (&)[L][P], int copies = 1) {
  return {copies * L * P, copies * (L - 1), copies * 2 * P * (L - 1)};
}
constexpr PieceSize kFishSize = SizeOf(kUpperJaw, 2) + SizeOf(kLowerJaw, 2) + SizeOf(kBody, 2) +
                                SizeOf(kDorsalFin) + SizeOf(kRearDorsalFin) +
                                SizeOf(kPectoralFin, 2) + SizeOf(kPelvicFin, 2) + SizeOf(kAnalFin) +
                                SizeOf(kTailFin) + SizeOf(kEye, 2);
static_assert(kFishSize.indices == 432, "a fish draws 432 vertices");

// A fish's quad strips, gathered piece by piece and drawn with one call: the driver's cost
// per call and per attribute call is far above its cost per vertex.
//
// The call draws each quad as the two triangles GL's quad strips are split into on Mesa's
// software rasteriser: for a quad ending at strip vertex i, (i-3, i-2, i) and (i-1, i-3, i).
// Same triangles, same vertex order, so the same pixels; but as one list of triangles, where
// the strips as strips cost the driver a draw each (about 1,500 a frame for 50 fish).
//
// The body is a closed surface: a face of it turned away from the eye lies behind one turned
// toward it, so under the depth test those may be culled (without it, whatever is drawn last
// shows, and nothing is culled). Where the two meet at the outline at nearly the same depth, the
// face turned away can win the depth test by a rounding, so culling changes about one pixel in
// 10,000; the drawing from both sides (FishDetail::kFullBothSides) keeps them. Its modelled half
// winds clockwise seen from outside and its mirror, drawn in the same vertex order,
// counter-clockwise. Everything else is drawn from both sides: the fins are single surfaces, and an
// open mouth shows the jaws' inside.
enum class Facing : unsigned char { kBothSides, kClockwise, kCounterClockwise };

struct StripBatch {
  static constexpr int kMaxPoints = kFishSize.points, kMaxIndices = kFishSize.indices,
                       kMaxStrips = kFishSize.strips,
                       kMaxTriangleIndices = 3 * (kMaxIndices - 2 * kMaxStrips);
  DrawnPoint point[kMaxPoints];
  GLushort index[kMaxIndices];
  GLsizei count[kMaxStrips];
  Facing facing[kMaxStrips];
  GLushort triangle[kMaxTriangleIndices];
  int points = 0, indices = 0, strips = 0;
  Facing addedFacing = Facing::kBothSides;  // of the strips EmitStrips adds

  void Draw() {
    if (strips == 0) return;
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glInterleavedArrays(GL_T2F_N3F_V3F, 0, point);
    const bool cull = glIsEnabled(GL_DEPTH_TEST);
    // One draw for each run of strips that face alike, in the order they were added.
    int n = 0, runStart = 0;
    const GLushort* v = index;
    for (int k = 0; k < strips; ++k) {
      for (int i = 3; i < count[k]; i += 2) {
        const GLushort t[6] = {v[i - 3], v[i - 2], v[i], v[i - 1], v[i - 3], v[i]};
        for (GLushort u : t) triangle[n++] = u;
      }
      v += count[k];
      const Facing f = cull ? facing[k] : Facing::kBothSides;
      if (k + 1 == strips || (cull && facing[k + 1] != f)) {
        DrawRun(f, runStart, n - runStart);
        runStart = n;
      }
    }
    glPopClientAttrib();
    // Arrays leave the current normal and texture coordinate alone; the bubbles, which set
    // no normal of their own, are lit by the last one emitted, as after glVertex calls.
    const DrawnPoint& last = point[index[indices - 1]];
    glNormal3f(last.nx, last.ny, last.nz);
    glTexCoord2f(last.s, last.t);
    points = indices = strips = 0;
  }

  void DrawRun(Facing f, int first, int n) {
    if (f != Facing::kBothSides) {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      glFrontFace(f == Facing::kClockwise ? GL_CW : GL_CCW);
    }
    glDrawElements(GL_TRIANGLES, n, GL_UNSIGNED_SHORT, triangle + first);
    if (f != Facing::kBothSides) {
      glDisable(GL_CULL_FACE);
      glFrontFace(GL_CCW);
    }
  }
};

StripBatch g_batch;
// The batch's points as DrawnMesh hands them out, with Draw's rotations applied.
float g_meshPoint[StripBatch::kMaxPoints][3];

// The lines or points of a piece a mesh keeps, first to last.
struct Kept {
  int count;
  int index[14];
};
template <int N>
constexpr Kept All() {
  Kept k{N, {}};
  for (int i = 0; i < N; ++i) k.index[i] = i;
  return k;
}

// A piece's lines and points in one of the two meshes.
struct PieceDetail {
  Kept lines, points;
};
template <int L, int P>
constexpr PieceDetail Whole(const FishPoint (&)[L][P]) {
  return {All<L>(), All<P>()};
}

// The reduced mesh: the jaws' tip, middle and joint, the eyes as one ring about their centre,
// and every other point of the pectoral, anal and tail fins, the tail's fork kept; 266
// triangles instead of 376. The body keeps all its stations and lines: it carries most of the
// skin's picture, and a coarser body moves where the picture lands in most of its pixels.
struct MeshDetail {
  PieceDetail upperJaw, lowerJaw, body, dorsal, rearDorsal, pectoral, pelvic, anal, tail, eye;
};
constexpr MeshDetail kFullMesh{Whole(kUpperJaw),  Whole(kLowerJaw),      Whole(kBody),
                               Whole(kDorsalFin), Whole(kRearDorsalFin), Whole(kPectoralFin),
                               Whole(kPelvicFin), Whole(kAnalFin),       Whole(kTailFin),
                               Whole(kEye)};
constexpr MeshDetail kReducedMesh{{All<3>(), {3, {0, 3, 6}}},
                                  {All<3>(), {2, {0, 5}}},
                                  Whole(kBody),
                                  Whole(kDorsalFin),
                                  Whole(kRearDorsalFin),
                                  {All<2>(), {4, {0, 2, 4, 6}}},
                                  Whole(kPelvicFin),
                                  {All<2>(), {4, {0, 2, 4, 6}}},
                                  {All<2>(), {8, {0, 2, 4, 6, 7, 9, 11, 13}}},
                                  {{2, {0, 2}}, All<5>()}};

constexpr int Triangles(const PieceDetail& p, int copies) {
  return copies * 2 * (p.lines.count - 1) * (p.points.count - 1);
}
constexpr int Triangles(const MeshDetail& m) {
  return Triangles(m.upperJaw, 2) + Triangles(m.lowerJaw, 2) + Triangles(m.body, 2) +
         Triangles(m.dorsal, 1) + Triangles(m.rearDorsal, 1) + Triangles(m.pectoral, 2) +
         Triangles(m.pelvic, 2) + Triangles(m.anal, 1) + Triangles(m.tail, 1) + Triangles(m.eye, 2);
}
static_assert(Triangles(kFullMesh) == 376 && Triangles(kReducedMesh) == 266,
              "the full mesh and the reduced one");

// Adds a piece as quad strips between consecutive kept lines, over its kept points. `angle(i)`
// is the station angle of point i; `place(line, i, point, x, y, z)` gives the emitted position.
// Each point is emitted once, point by point across the lines, and shared by the strips on
// either side of its line.
template <int L, int P, class Angle, class Place>
void EmitStrips(CFish& fish, const FishPoint (&piece)[L][P], const PieceDetail& kept, Angle angle,
                Place place) {
  StripBatch& b = g_batch;
  const int base = b.points, lines = kept.lines.count, points = kept.points.count;
  for (int n = 0; n < points; ++n) {
    const int i = kept.points.index[n];
    fish.SetStationRotation(angle(i), 0.0f, 0.0f, 1.0f);
    for (int m = 0; m < lines; ++m) {
      const int line = kept.lines.index[m];
      const FishPoint& p = piece[line][i];
      float x, y, z;
      place(line, i, p, x, y, z);
      fish.EmitVertex(x, y, z, p.nx, p.ny, p.nz, p.s, p.t);
    }
  }
  for (int k = 0; k + 1 < lines; ++k) {
    for (int n = 0; n < points; ++n) {
      b.index[b.indices++] = static_cast<GLushort>(base + n * lines + k);
      b.index[b.indices++] = static_cast<GLushort>(base + n * lines + k + 1);
    }
    b.facing[b.strips] = b.addedFacing;
    b.count[b.strips++] = 2 * points;
  }
}

}  // namespace

void CFish::DrawPieces(int species, const FishPose& pose, FishDetail detail) {
  EmitPieces(species, pose, detail);
  g_batch.Draw();
}

FishMesh CFish::DrawnMesh(int species, const FishDrawing& drawing) {
  EmitPieces(species, drawing.pose, drawing.detail);
  // Draw's two rotations, in the order GL applies them to a point: the pitch, then model z up.
  float pitch[16], upright[16];
  const float h = drawing.fHeading * static_cast<float>(kRadiansPerDegree);
  MakeRotationMatrix(pitch, static_cast<float>(-drawing.fPitch * kRadiansPerDegree), std::sin(h),
                     -std::cos(h), 0.0f);
  MakeRotationMatrix(upright, static_cast<float>(-90.0 * kRadiansPerDegree), 1.0f, 0.0f, 0.0f);
  StripBatch& b = g_batch;
  for (int i = 0; i < b.points; ++i) {
    const DrawnPoint& d = b.point[i];
    const float* m = pitch;
    const float x = m[0] * d.x + m[4] * d.y + m[8] * d.z;
    const float y = m[1] * d.x + m[5] * d.y + m[9] * d.z;
    const float z = m[2] * d.x + m[6] * d.y + m[10] * d.z;
    m = upright;
    g_meshPoint[i][0] = m[0] * x + m[4] * y + m[8] * z;
    g_meshPoint[i][1] = m[1] * x + m[5] * y + m[9] * z;
    g_meshPoint[i][2] = m[2] * x + m[6] * y + m[10] * z;
  }
  const FishMesh mesh{g_meshPoint, b.points, b.index, b.count, b.strips};
  b.points = b.indices = b.strips = 0;  // the arrays stay as they are until the next fish
  return mesh;
}

void CFish::EmitPieces(int species, const FishPose& pose, FishDetail detail) {
  const MeshDetail& mesh = detail == FishDetail::kReduced ? kReducedMesh : kFullMesh;
  StripBatch& b = g_batch;
  const float s = static_cast<float>(m_nSize);
  const float mirror = 0.106f * s;  // twice the plane of symmetry
  const float* A = pose.A;
  const float* B = pose.B;
  if (species < 0 || species > 9) species = 0;
  const float* profile = kDorsalProfile[species];

  auto head = [B](int) { return B[0]; };
  auto station = [B](int i) { return B[i]; };

  // Upper jaw, then its mirror.
  EmitStrips(*this, kUpperJaw, mesh.upperJaw, head,
             [&](int, int i, const FishPoint& p, float& x, float& y, float& z) {
               x = s * p.x, y = s * p.y, z = s * p.z + pose.K[i];
             });
  EmitStrips(*this, kUpperJaw, mesh.upperJaw, head,
             [&](int, int i, const FishPoint& p, float& x, float& y, float& z) {
               x = s * p.x, y = mirror - s * p.y, z = s * p.z + pose.K[i];
             });
  // Lower jaw.
  EmitStrips(*this, kLowerJaw, mesh.lowerJaw, head,
             [&](int, int i, const FishPoint& p, float& x, float& y, float& z) {
               x = s * p.x, y = s * p.y, z = s * p.z - pose.J[i];
             });
  EmitStrips(*this, kLowerJaw, mesh.lowerJaw, head,
             [&](int, int i, const FishPoint& p, float& x, float& y, float& z) {
               x = s * p.x, y = mirror - s * p.y, z = s * p.z - pose.J[i];
             });
  // Body: both halves sway the same way.
  const bool cull = detail != FishDetail::kFullBothSides;
  b.addedFacing = cull ? Facing::kClockwise : Facing::kBothSides;
  EmitStrips(*this, kBody, mesh.body, station,
             [&](int, int i, const FishPoint& p, float& x, float& y, float& z) {
               x = s * p.x, y = s * p.y + A[i], z = s * p.z;
             });
  b.addedFacing = cull ? Facing::kCounterClockwise : Facing::kBothSides;
  EmitStrips(*this, kBody, mesh.body, station,
             [&](int, int i, const FishPoint& p, float& x, float& y, float& z) {
               x = s * p.x, y = A[i] - s * p.y + mirror, z = s * p.z;
             });
  b.addedFacing = Facing::kBothSides;
  // Dorsal fin: stretched along the back, its upper edge raised by the species profile and
  // its lower edge sunk into the back.
  const float dorsalAngle[7] = {(B[1] + B[2]) / 2, B[2], B[2], (B[2] + B[3]) / 2,
                                (B[3] + B[4]) / 2, B[5], B[6]};
  EmitStrips(
      *this, kDorsalFin, mesh.dorsal, [&](int i) { return dorsalAngle[i]; },
      [&](int line, int i, const FishPoint& p, float& x, float& y, float& z) {
        x = 1.3f * s * p.x + 0.05f * s;
        if (line == 0) {
          y = s * p.y + pose.D[i];
          z = 0.7f * s * (p.z + profile[i]);
        } else {
          y = s * p.y;
          z = s * (p.z - 0.1f);
        }
      });
  // Rear dorsal fin: its front half between stations 7 and 8, its back half at station 8.
  const float rearAngle = (B[7] + B[8]) / 2, rearSway = (A[7] + A[8]) / 2;
  EmitStrips(
      *this, kRearDorsalFin, mesh.rearDorsal, [&](int i) { return i < 3 ? rearAngle : B[8]; },
      [&](int, int i, const FishPoint& p, float& x, float& y, float& z) {
        x = s * p.x, y = s * p.y + (i < 3 ? rearSway : A[8]), z = s * p.z;
      });
  // Pectoral fins flap up and down.
  auto pectoralAngle = [B](int) { return B[2]; };
  EmitStrips(*this, kPectoralFin, mesh.pectoral, pectoralAngle,
             [&](int, int i, const FishPoint& p, float& x, float& y, float& z) {
               x = s * p.x, y = s * p.y, z = s * p.z + pose.F[i];
             });
  EmitStrips(*this, kPectoralFin, mesh.pectoral, pectoralAngle,
             [&](int, int i, const FishPoint& p, float& x, float& y, float& z) {
               x = s * p.x, y = mirror - s * p.y, z = s * p.z + pose.F[i];
             });
  // Pelvic fins flap sideways, mirrored so the pair opens and closes together.
  const float pelvicAngle = (B[2] + B[3]) / 2;
  auto pelvic = [pelvicAngle](int) { return pelvicAngle; };
  EmitStrips(*this, kPelvicFin, mesh.pelvic, pelvic,
             [&](int, int i, const FishPoint& p, float& x, float& y, float& z) {
               x = s * p.x, y = s * p.y + pose.G[i], z = s * p.z;
             });
  EmitStrips(*this, kPelvicFin, mesh.pelvic, pelvic,
             [&](int, int i, const FishPoint& p, float& x, float& y, float& z) {
               x = s * p.x, y = mirror - (s * p.y + pose.G[i]), z = s * p.z;
             });
  // Anal fin: the body edge follows station 7, the outer edge adds its own wave.
  EmitStrips(
      *this, kAnalFin, mesh.anal, [B](int) { return B[7]; },
      [&](int line, int i, const FishPoint& p, float& x, float& y, float& z) {
        x = s * p.x, y = s * p.y + A[7] + (line == 0 ? 0.0f : pose.H[i]), z = s * p.z;
      });
  // Tail fin: the fork follows only the body sway.
  EmitStrips(
      *this, kTailFin, mesh.tail, [B](int) { return B[10]; },
      [&](int, int i, const FishPoint& p, float& x, float& y, float& z) {
        bool fork = i >= 5 && i <= 8;
        x = s * p.x, y = s * p.y + A[10] + (fork ? 0.0f : pose.I[i]), z = s * p.z;
      });
  // Eyes.
  EmitStrips(*this, kEye, mesh.eye, head,
             [&](int, int, const FishPoint& p, float& x, float& y, float& z) {
               x = s * p.x, y = s * p.y, z = s * p.z;
             });
  EmitStrips(*this, kEye, mesh.eye, head,
             [&](int, int, const FishPoint& p, float& x, float& y, float& z) {
               x = s * p.x, y = mirror - s * p.y, z = s * p.z;
             });
}

void CFish::SetStationRotation(float angle, float x, float y, float z) {
  // Consecutive points mostly share a station angle; the matrix for it is already built.
  if (angle == m_fBuiltAngle && x == m_vBuiltAxis[0] && y == m_vBuiltAxis[1] &&
      z == m_vBuiltAxis[2])
    return;
  MakeRotationMatrix(m_matRotation, static_cast<float>(angle * kRadiansPerDegree), x, y, z);
  m_fBuiltAngle = angle;
  m_vBuiltAxis[0] = x, m_vBuiltAxis[1] = y, m_vBuiltAxis[2] = z;
}

void CFish::EmitVertex(float x, float y, float z, float nx, float ny, float nz, float s, float t) {
  if (g_batch.points == StripBatch::kMaxPoints) return;  // only DrawPieces emits
  const float* m = m_matRotation;
  DrawnPoint& d = g_batch.point[g_batch.points++];
  d.s = s, d.t = t;
  d.nx = nx, d.ny = ny, d.nz = nz;
  d.x = m[0] * x + m[4] * y + m[8] * z + m[12];
  d.y = m[1] * x + m[5] * y + m[9] * z + m[13];
  d.z = m[2] * x + m[6] * y + m[10] * z + m[14];
}

void MakeIdentity(float m[16]) {
  static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) m[i] = kIdentity[i];
}

void MakeRotationMatrix(float m[16], float angle, float x, float y, float z) {
  float g = std::sqrt(x * x + y * y + z * z);
  if (g == 0.0f) {
    MakeIdentity(m);
    return;
  }
  x /= g, y /= g, z /= g;
  const float c = std::cos(angle), n = std::sin(angle), u = 1.0f - c;
  m[0] = c + x * x * u;
  m[1] = x * y * u + z * n;
  m[2] = x * z * u - y * n;
  m[3] = 0;
  m[4] = x * y * u - z * n;
  m[5] = c + y * y * u;
  m[6] = y * z * u + x * n;
  m[7] = 0;
  m[8] = x * z * u + y * n;
  m[9] = y * z * u - x * n;
  m[10] = c + z * z * u;
  m[11] = 0;
  m[12] = m[13] = m[14] = 0;
  m[15] = 1;
}
