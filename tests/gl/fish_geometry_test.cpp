// What one fish draws, read back through GL_FEEDBACK: the vertex count, scaling with size,
// the mirrored halves, the tail fork and the jaws.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fish/fish.h"
#include "fish/fish_mesh.h"
#include "fish_feedback.h"
#include "offscreen_gl.h"

namespace {

// The pieces in drawing order: vertices per drawing, strips per drawing, mirrored.
struct PieceShape {
  const char* name;
  int lines, points;
  bool mirrored;
  int Triangles() const { return (lines - 1) * 2 * (points - 1); }
};
const PieceShape kShapes[] = {
    {"upper jaw", 3, 7, true}, {"lower jaw", 3, 6, true},    {"body", 5, 11, true},
    {"dorsal", 2, 7, false},   {"rear dorsal", 2, 6, false}, {"pectoral", 2, 7, true},
    {"pelvic", 2, 4, true},    {"anal", 2, 7, false},        {"tail", 2, 14, false},
    {"eye", 3, 5, true},
};

// Triangles [begin, end) of the first drawing of piece `index`; a mirrored copy follows it.
struct Slice {
  int begin, end;
};
Slice SliceOf(int index) {
  int at = 0;
  for (int k = 0; k < index; ++k) at += kShapes[k].Triangles() * (kShapes[k].mirrored ? 2 : 1);
  return {at, at + kShapes[index].Triangles()};
}

// Model coordinates of a fed-back vertex of a fish drawn at the origin with heading and
// pitch 0: Render turns model z into scene y and model y into scene -z.
struct ModelPoint {
  float x, y, z;
};
ModelPoint ToModel(const FedVertex& v) { return {v.x, -v.z, v.y}; }

// A fish level at heading 0 with no turn under way, no wander due and a steady mouth.
CFish LevelFish(int size, bool mouthOpen) {
  CFish f;
  f.m_nSize = size;
  f.m_fHeading = f.m_fTargetHeading = f.m_fTurnStart = 0;
  f.m_bTurnDone = f.m_bBendSettled = true;
  for (int& a : f.m_nStationAngle) a = 0;
  f.m_fTargetPitch = f.m_fPitch = 0;
  f.m_nWanderTicks = 0;
  f.m_nMouthTicks = 0;
  f.m_bMouthClosed = !mouthOpen;
  // Waves part-way through their cycles, so every displacement is in play.
  for (Oscillator* o :
       {&f.m_oscBody, &f.m_oscDorsal, &f.m_oscPectoral, &f.m_oscPelvic, &f.m_oscAnal, &f.m_oscTail})
    o->fPhase = 1.0f;
  return f;
}

// The pose Render will compute for `f` this frame (the waves draw no random numbers).
FishPose PoseOf(const CFish& f) {
  CFish copy = f;
  FishPose pose;
  copy.Animate(pose);
  return pose;
}

class FishGeometry : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl.ok());
    SetUpFeedbackView();
  }
  std::vector<FedTriangle> Draw(CFish& f, int species = 0) {
    return CaptureFeedback([&] { f.Render(species); });
  }
  OffscreenGl gl{200, 200};
};

TEST_F(FishGeometry, EveryFishEmits432VerticesInQuadStrips) {
  int vertices = 0, strips = 0;
  for (const PieceShape& p : kShapes) {
    const int copies = p.mirrored ? 2 : 1;
    vertices += copies * (p.lines - 1) * 2 * p.points;
    strips += copies * (p.lines - 1);
  }
  ASSERT_EQ(vertices, 432);
  for (int species = 0; species < 10; ++species) {
    CFish f = LevelFish(5, true);
    // A quad strip of n vertices is fed back as n - 2 triangles.
    EXPECT_EQ(Draw(f, species).size(), static_cast<size_t>(vertices - 2 * strips))
        << "species " << species;
  }
}

TEST_F(FishGeometry, SizeEightIsSizeTwoScaledByFour) {
  for (float heading : {0.0f, 37.0f}) {
    CFish small = LevelFish(2, true), large = LevelFish(8, true);
    for (CFish* f : {&small, &large}) {
      f->m_fHeading = f->m_fTargetHeading = f->m_fTurnStart = heading;
      f->m_fPitch = f->m_fTargetPitch = 12;  // tilted too
    }
    std::vector<FedTriangle> a = Draw(small), b = Draw(large);
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k) {
      for (size_t v = 0; v < a[k].size(); ++v) {
        const FedVertex &p = a[k][v], &q = b[k][v];
        ASSERT_NEAR(q.x, 4 * p.x, 2e-3) << "triangle " << k;
        ASSERT_NEAR(q.y, 4 * p.y, 2e-3) << "triangle " << k;
        ASSERT_NEAR(q.z, 4 * p.z, 2e-3) << "triangle " << k;
        ASSERT_FLOAT_EQ(q.s, p.s);
        ASSERT_FLOAT_EQ(q.t, p.t);
      }
    }
  }
}

TEST_F(FishGeometry, MirroredHalvesMirrorAboutTheMidPlaneWithTheSameNormals) {
  // A directional light makes the lit colour a function of the normal alone.
  const GLfloat direction[4] = {0.3f, -0.5f, 0.8f, 0};
  glLightfv(GL_LIGHT0, GL_POSITION, direction);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  CFish f = LevelFish(6, true);
  const float s = 6;
  const FishPose pose = PoseOf(f);
  std::vector<FedTriangle> tris = Draw(f);
  glDisable(GL_LIGHTING);

  for (int piece = 0; piece < 10; ++piece) {
    if (!kShapes[piece].mirrored) continue;
    SCOPED_TRACE(kShapes[piece].name);
    const Slice first = SliceOf(piece);
    const int n = first.end - first.begin;
    for (int k = 0; k < n; ++k) {
      const FedTriangle &t1 = tris[first.begin + k], &t2 = tris[first.end + k];
      ASSERT_EQ(t1.size(), t2.size());
      for (size_t v = 0; v < t1.size(); ++v) {
        const ModelPoint p = ToModel(t1[v]), q = ToModel(t2[v]);
        ASSERT_NEAR(p.x, q.x, 1e-3);
        ASSERT_NEAR(p.z, q.z, 1e-3);
        // The body's second half sways the same way as the first: both carry A[i].
        float sway = 0;
        if (piece == 2) {
          int station = 0;
          for (int i = 0; i < 11; ++i)
            if (std::fabs(kBody[0][i].x * s - p.x) < 1e-3) station = i;
          sway = pose.A[station];
        }
        ASSERT_NEAR(p.y + q.y, 0.106f * s + 2 * sway, 1e-3) << "triangle " << k;
        ASSERT_LE(p.y, 0.053f * s + sway + 1e-3);  // the modelled half is the -y half
        for (int c = 0; c < 4; ++c) ASSERT_NEAR(t1[v].rgba[c], t2[v].rgba[c], 1e-4);
        ASSERT_FLOAT_EQ(t1[v].s, t2[v].s);
        ASSERT_FLOAT_EQ(t1[v].t, t2[v].t);
      }
    }
  }
  EXPECT_NE(pose.A[10], 0.0f);
}

TEST_F(FishGeometry, TailForkFollowsOnlyTheBodySway) {
  CFish f = LevelFish(8, false);
  const float s = 8;
  const FishPose pose = PoseOf(f);
  ASSERT_NE(pose.A[10], 0.0f);
  std::vector<FedTriangle> tris = Draw(f);
  const Slice tail = SliceOf(8);
  int forkSeen = 0;
  for (int k = tail.begin; k < tail.end; ++k) {
    for (const FedVertex& v : tris[k]) {
      const ModelPoint p = ToModel(v);
      int point = -1;
      for (int line = 0; line < 2; ++line)
        for (int i = 0; i < 14; ++i)
          if (std::fabs(kTailFin[line][i].x * s - p.x) < 1e-3 &&
              std::fabs(kTailFin[line][i].z * s - p.z) < 1e-3)
            point = i;
      ASSERT_GE(point, 0) << "a tail vertex off the table";
      const bool fork = point >= 5 && point <= 8;
      forkSeen += fork;
      const float expected = 0.053f * s + pose.A[10] + (fork ? 0 : pose.I[point]);
      ASSERT_NEAR(p.y, expected, 1e-3) << "tail point " << point;
    }
  }
  EXPECT_GT(forkSeen, 0);
}

TEST_F(FishGeometry, OpenJawsLiftTheTipsAndKeepTheJoints) {
  CFish open = LevelFish(8, true), closed = LevelFish(8, false);
  std::vector<FedTriangle> a = Draw(open), b = Draw(closed);
  const float s = 8;
  for (int piece : {0, 1}) {
    const Slice jaw = SliceOf(piece);
    const float tipX = (piece == 0 ? -0.5f : -0.398f) * s, jointX = -0.285f * s;
    const float lift = piece == 0 ? 0.021f * s : -0.018f * s;
    int tips = 0, joints = 0;
    for (int k = jaw.begin; k < jaw.end; ++k) {
      for (size_t v = 0; v < a[k].size(); ++v) {
        const ModelPoint p = ToModel(a[k][v]), q = ToModel(b[k][v]);
        if (std::fabs(q.x - jointX) < 1e-3) {
          ++joints;
          EXPECT_NEAR(p.z, q.z, 1e-4) << "a jaw joint moved";
        } else if (std::fabs(q.x - tipX) < 1e-3) {
          ++tips;
          EXPECT_NEAR(p.z - q.z, lift, 1e-3);
        }
      }
    }
    EXPECT_GT(tips, 0);
    EXPECT_GT(joints, 0);
  }
}

}  // namespace

// Drawing that follows a fish and sets no normal or texture coordinate of its own (the
// bubbles) sees what the fish's last vertex left: the mirrored eye's last point.
TEST_F(FishGeometry, LeavesTheLastVertexAttributesCurrentAndNoArraysOn) {
  glNormal3f(0, 0, 1);
  glTexCoord2f(0.25f, 0.75f);
  CFish f = LevelFish(5, true);
  Draw(f);
  const FishPoint& last = kEye[2][4];
  GLfloat normal[3], tex[4];
  glGetFloatv(GL_CURRENT_NORMAL, normal);
  glGetFloatv(GL_CURRENT_TEXTURE_COORDS, tex);
  EXPECT_FLOAT_EQ(normal[0], last.nx);
  EXPECT_FLOAT_EQ(normal[1], last.ny);
  EXPECT_FLOAT_EQ(normal[2], last.nz);
  EXPECT_FLOAT_EQ(tex[0], last.s);
  EXPECT_FLOAT_EQ(tex[1], last.t);
  for (GLenum array : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY})
    EXPECT_FALSE(glIsEnabled(array)) << array;
}
