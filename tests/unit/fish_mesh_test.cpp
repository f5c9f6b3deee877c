// The fish mesh tables: body profile, piece extents, closed seams, normals and the skin
// regions their texture coordinates address.
#include "fish/fish_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "fish/skin_layout.h"

namespace {

struct PieceView {
  const char* name;
  const FishPoint* points;
  int lines, perLine;
  bool onMidPlane;       // drawn once, in the plane of symmetry
  float s0, s1, v0, v1;  // skin region (v = t - 1)
};

template <int L, int P>
PieceView View(const char* name, const FishPoint (&piece)[L][P], bool mid, float s0, float s1,
               float v0, float v1) {
  return {name, &piece[0][0], L, P, mid, s0, s1, v0, v1};
}

const PieceView kPieces[] = {
    View("upper jaw", kUpperJaw, false, skin::kSnoutU, skin::kStation0U, skin::kBellyV,
         skin::kBackV),
    View("lower jaw", kLowerJaw, false, skin::kSnoutU, skin::kStation0U, skin::kBellyV,
         skin::kBackV),
    View("body", kBody, false, skin::kStation0U, skin::kStation10U, skin::kBellyV, skin::kBackV),
    View("dorsal", kDorsalFin, true, skin::kDorsalU0, skin::kDorsalU1, skin::kDorsalBaseV,
         skin::kDorsalEdgeV),
    View("rear dorsal", kRearDorsalFin, true, skin::kDorsalU0, skin::kDorsalU1, skin::kDorsalBaseV,
         skin::kDorsalEdgeV),
    View("pectoral", kPectoralFin, false, skin::kPectoralU0, skin::kPectoralU1,
         skin::kPectoralRootV, skin::kPectoralTipV),
    View("pelvic", kPelvicFin, false, skin::kLowerFinU0, skin::kLowerFinU1, skin::kLowerFinRootV,
         skin::kLowerFinEdgeV),
    View("anal", kAnalFin, true, skin::kLowerFinU0, skin::kLowerFinU1, skin::kLowerFinRootV,
         skin::kLowerFinEdgeV),
    View("tail", kTailFin, true, skin::kTailBodyU, skin::kTailEdgeU, skin::kTailLowV,
         skin::kTailHighV),
    View("eye", kEye, false, skin::kEyeU - skin::kEyeOuterR, skin::kEyeU + skin::kEyeOuterR,
         skin::kEyeV - skin::kEyeOuterR, skin::kEyeV + skin::kEyeOuterR),
};

struct Extent {
  float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
};

Extent ExtentOf(const PieceView& p, bool dorsalStretch = false) {
  Extent e;
  for (int k = 0; k < p.lines * p.perLine; ++k) {
    const FishPoint& q = p.points[k];
    float v[3] = {dorsalStretch ? 1.3f * q.x + 0.05f : q.x, q.y, q.z};
    for (int a = 0; a < 3; ++a)
      e.lo[a] = std::min(e.lo[a], v[a]), e.hi[a] = std::max(e.hi[a], v[a]);
  }
  return e;
}

TEST(FishMesh, BodyFollowsTheProfile) {
  const float x[11] = {-0.285f, -0.236f, -0.200f, -0.140f, -0.056f, 0.028f,
                       0.113f,  0.209f,  0.281f,  0.341f,  0.399f};
  const float belly[11] = {-0.053f, -0.068f, -0.076f, -0.085f, -0.088f, -0.088f,
                           -0.088f, -0.054f, -0.031f, -0.026f, -0.019f};
  const float back[11] = {0.026f, 0.067f, 0.098f, 0.096f, 0.082f, 0.067f,
                          0.055f, 0.037f, 0.025f, 0.016f, 0.012f};
  const float halfWidth[11] = {0.042f, 0.050f, 0.050f, 0.053f, 0.052f, 0.047f,
                               0.036f, 0.023f, 0.017f, 0.011f, 0.000f};
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(testing::Message() << "station " << i);
    for (int line = 0; line < 5; ++line) EXPECT_NEAR(kBody[line][i].x, x[i], 1e-5);
    EXPECT_NEAR(kBody[0][i].z, belly[i], 1e-5);
    EXPECT_NEAR(kBody[4][i].z, back[i], 1e-5);
    EXPECT_NEAR(kBody[0][i].y, kMeshMidY, 1e-6);
    EXPECT_NEAR(kBody[4][i].y, kMeshMidY, 1e-6);
    EXPECT_NEAR(kMeshMidY - kBody[2][i].y, halfWidth[i], 1e-5);
    // The sides lie between the flank and the midlines.
    EXPECT_GE(kBody[1][i].y, kBody[2][i].y - 1e-6);
    EXPECT_GE(kBody[3][i].y, kBody[2][i].y - 1e-6);
    for (int line = 0; line + 1 < 5; ++line) EXPECT_LT(kBody[line][i].z, kBody[line + 1][i].z);
  }
}

TEST(FishMesh, PiecesSpanTheirExtents) {
  struct Case {
    const char* name;
    int axis;
    float lo, hi;
  } cases[] = {
      {"upper jaw", 0, -0.500f, -0.285f}, {"lower jaw", 0, -0.398f, -0.285f},
      {"body", 0, -0.285f, 0.399f},       {"rear dorsal", 0, 0.233f, 0.303f},
      {"rear dorsal", 2, 0.022f, 0.057f}, {"pectoral", 0, -0.197f, -0.065f},
      {"pelvic", 0, -0.179f, -0.068f},    {"pelvic", 2, -0.122f, -0.077f},
      {"anal", 0, 0.075f, 0.180f},        {"anal", 2, -0.151f, -0.063f},
      {"tail", 0, 0.328f, 0.500f},        {"tail", 2, -0.185f, 0.148f},
      {"eye", 0, -0.305f, -0.281f},       {"eye", 1, 0.012f, 0.024f},
  };
  for (const Case& c : cases) {
    const PieceView* p =
        std::find_if(std::begin(kPieces), std::end(kPieces),
                     [&](const PieceView& v) { return c.name == std::string(v.name); });
    ASSERT_NE(p, std::end(kPieces));
    Extent e = ExtentOf(*p);
    EXPECT_NEAR(e.lo[c.axis], c.lo, 1e-4) << c.name << " axis " << c.axis;
    EXPECT_NEAR(e.hi[c.axis], c.hi, 1e-4) << c.name << " axis " << c.axis;
  }
  EXPECT_NEAR(ExtentOf(kPieces[5]).lo[1], -0.107f, 1e-4);  // pectoral tips reach out
  Extent dorsal = ExtentOf(kPieces[3], true);              // as drawn: stretched, moved back
  EXPECT_NEAR(dorsal.lo[0], -0.212f, 1e-4);
  EXPECT_NEAR(dorsal.hi[0], 0.102f, 1e-4);
}

TEST(FishMesh, JawsCloseOntoTheBodyAndEachOther) {
  // The jaw joints are the body's station 0: upper jaw top, side, lip = back, upper side,
  // flank; lower jaw lip, side, bottom = flank, lower side, belly.
  const int upperLines[3] = {4, 3, 2}, lowerLines[3] = {2, 1, 0};
  for (int l = 0; l < 3; ++l) {
    const FishPoint& u = kUpperJaw[l][6];
    const FishPoint& w = kLowerJaw[l][5];
    const FishPoint& bu = kBody[upperLines[l]][0];
    const FishPoint& bl = kBody[lowerLines[l]][0];
    EXPECT_NEAR(u.y, bu.y, 1e-5);
    EXPECT_NEAR(u.z, bu.z, 1e-5);
    EXPECT_NEAR(w.y, bl.y, 1e-5);
    EXPECT_NEAR(w.z, bl.z, 1e-5);
    EXPECT_NEAR(u.nx * bu.nx + u.ny * bu.ny + u.nz * bu.nz, 1, 1e-4);  // no seam in the light
  }
  // The closed lower lip lies on the upper lip's edge, so the closed mouth has no gap.
  for (int i = 0; i < 6; ++i) {
    const FishPoint& p = kLowerJaw[0][i];
    float best = 1;
    for (int j = 3; j < 6; ++j) {
      const FishPoint& a = kUpperJaw[2][j];
      const FishPoint& b = kUpperJaw[2][j + 1];
      for (int k = 0; k <= 100; ++k) {
        const float f = k / 100.0f;
        const float dx = a.x + (b.x - a.x) * f - p.x, dy = a.y + (b.y - a.y) * f - p.y,
                    dz = a.z + (b.z - a.z) * f - p.z;
        best = std::min(best, std::sqrt(dx * dx + dy * dy + dz * dz));
      }
    }
    EXPECT_LT(best, 0.0005f) << "lower lip point " << i;
  }
  // The snout in front of the lower jaw is closed underneath: its lip runs on the midline.
  for (int i = 0; i <= 3; ++i) EXPECT_NEAR(kUpperJaw[2][i].y, kMeshMidY, 1e-6);
}

TEST(FishMesh, NormalsAreUnitAndFaceTheModelledSide) {
  for (const PieceView& p : kPieces) {
    for (int k = 0; k < p.lines * p.perLine; ++k) {
      const FishPoint& q = p.points[k];
      SCOPED_TRACE(testing::Message() << p.name << " point " << k);
      EXPECT_NEAR(std::sqrt(q.nx * q.nx + q.ny * q.ny + q.nz * q.nz), 1, 1e-4);
      EXPECT_LE(q.ny, 1e-6);
      if (p.onMidPlane)
        EXPECT_NEAR(q.y, kMeshMidY, 1e-6);
      else
        EXPECT_LE(q.y, kMeshMidY + 1e-6);
    }
  }
  // Body normals point away from the body's axis.
  for (int line = 0; line < 5; ++line) {
    for (int i = 0; i < 11; ++i) {
      // Line `line` lies at -90 + 45 * line degrees round the body from the belly.
      const float a = (-90.0f + 45.0f * static_cast<float>(line)) * 3.14159265f / 180;
      const FishPoint& q = kBody[line][i];
      EXPECT_GT(-q.ny * std::cos(a) + q.nz * std::sin(a), 0.5f) << line << " " << i;
    }
  }
}

TEST(FishMesh, TextureCoordinatesStayInTheirSkinRegions) {
  for (const PieceView& p : kPieces) {
    for (int k = 0; k < p.lines * p.perLine; ++k) {
      const FishPoint& q = p.points[k];
      SCOPED_TRACE(testing::Message() << p.name << " point " << k);
      EXPECT_GE(q.t, 1.0f);
      EXPECT_LE(q.t, 2.0f);
      EXPECT_GE(q.s, p.s0 - 1e-4f);
      EXPECT_LE(q.s, p.s1 + 1e-4f);
      EXPECT_GE(q.t - 1, p.v0 - 1e-4f);
      EXPECT_LE(q.t - 1, p.v1 + 1e-4f);
    }
  }
  // Body: s from station 0 to station 10, t from the belly to the back.
  EXPECT_NEAR(kBody[0][0].s, skin::kStation0U, 1e-5);
  EXPECT_NEAR(kBody[0][10].s, skin::kStation10U, 1e-5);
  EXPECT_NEAR(kBody[0][5].t, 1 + skin::kBellyV, 1e-5);
  EXPECT_NEAR(kBody[4][5].t, 1 + skin::kBackV, 1e-5);
  EXPECT_NEAR(kUpperJaw[0][0].s, skin::kSnoutU, 1e-5);
  // The eye's centre is the pupil.
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(kEye[2][i].s, skin::kEyeU, 1e-5);
    EXPECT_NEAR(kEye[2][i].t, 1 + skin::kEyeV, 1e-5);
  }
}

}  // namespace
