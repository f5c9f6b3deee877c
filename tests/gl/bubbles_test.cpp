// Bubble systems as drawn: how many quads, where, and what the pass leaves behind.
#include "scene/bubbles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "../support/temp_home.h"
#include "feedback.h"
#include "offscreen_gl.h"
#include "platform/os/rand.h"
#include "settings/settings.h"

namespace {

const SceneBox kBox1024{-49.0f, 49.0f, 25.0f, -25.0f, -50.0f};

class Bubbles : public ::testing::Test {
 protected:
  TempHome home_;
  OffscreenGl gl_{300, 300};
  void SetUp() override {
    ASSERT_TRUE(gl_.ok());
    // Window coordinates are x + 150, y + 150 (scene units); depth holds every bubble.
    glViewport(0, 0, 300, 300);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-150.0, 150.0, -150.0, 150.0, -1000.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  void TearDown() override {
    QIPAONUM = 100;
    glFinish();  // OSMesa crashes when a context is destroyed with drawing still queued
  }
};

// One frame of a system as the scene has it: `count` bubbles stepped, then drawn as they were.
void StepAndDraw(CBubbleSystem& system, int count) {
  system.Step(count);
  system.Draw();
}

// One frame's bubble step and pass.
void StepAndDrawPass(CBubbleSystem systems[3], const float emitters[3][3], int qipaonum) {
  StepBubblePass(systems, qipaonum);
  DrawBubblePass(systems, emitters);
}

// Quads drawn by one frame of `count` bubbles; Mesa reports each quad as two triangles.
int QuadsDrawn(CBubbleSystem& system, int count) {
  const auto polygons = CapturePolygons([&] { StepAndDraw(system, count); });
  return static_cast<int>(polygons.size()) / 2;
}

TEST_F(Bubbles, CountFollowsTheBubbleSetting) {
  const struct {
    int qipaonum, shown;
  } cases[] = {{50, 60}, {0, 110}, {110, 0}, {200, 0}, {-50, 110}, {-2147483647 - 1, 110}};
  const float emitters[3][3] = {};
  CBubbleSystem systems[3];
  for (CBubbleSystem& s : systems) ASSERT_TRUE(s.Init(110));
  for (const auto& c : cases) {
    const auto polygons =
        CapturePolygons([&] { StepAndDrawPass(systems, emitters, c.qipaonum); }, 1 << 18);
    EXPECT_EQ(static_cast<int>(polygons.size()), 3 * 2 * c.shown) << "QIPAONUM " << c.qipaonum;
    for (const CBubbleSystem& s : systems) EXPECT_EQ(s.m_nCount, c.shown) << c.qipaonum;
  }
}

TEST_F(Bubbles, DrawKeepsItsCountWithinTheParticles) {
  const struct { int count, drawn; } cases[] = {{60, 60}, {0, 0}, {-40, 0}, {110, 110}, {160, 110}};
  CBubbleSystem system;
  ASSERT_TRUE(system.Init(110));
  for (const auto& c : cases) {
    EXPECT_EQ(QuadsDrawn(system, c.count), c.drawn) << "Step(" << c.count << ")";
    EXPECT_EQ(system.m_nCount, c.drawn) << "Step(" << c.count << ")";
  }
}

TEST_F(Bubbles, UnprimedSystemDrawsNothing) {
  CBubbleSystem system;
  EXPECT_EQ(QuadsDrawn(system, 110), 0);
  EXPECT_EQ(system.m_nCount, 0);
}

TEST_F(Bubbles, ShimmerMovesTheQuadsButNeverTheStoredPositions) {
  plat::SeedRand(3);
  CBubbleSystem system;
  ASSERT_TRUE(system.Init(110));
  for (int i = 0; i < 110; ++i) {  // no rebirth in the frames below
    system.m_pParticles[i].fade = 0.0f;
    system.m_pParticles[i].y = 10.0f;
  }
  std::vector<float> firstJitter;
  for (int frame = 0; frame < 2; ++frame) {
    const std::vector<Particle> before(system.m_pParticles, system.m_pParticles + 110);
    const auto polygons = CapturePolygons([&] { StepAndDraw(system, 110); });
    ASSERT_EQ(polygons.size(), 220u);
    std::vector<float> jitter;
    for (int i = 0; i < 110; ++i) {
      const Particle& was = before[i];
      const Particle& now = system.m_pParticles[i];
      EXPECT_EQ(now.x, was.x + was.vx);
      EXPECT_EQ(now.y, was.y + was.vy);
      EXPECT_EQ(now.z, was.z + was.vz);
      // The quad's smallest x is x + jx - size with jx in 0 .. 0.19; y is not shimmered.
      float minX = 1e9f, minY = 1e9f, maxY = -1e9f;
      for (int t = 0; t < 2; ++t)
        for (const FeedbackVertex& v : polygons[2 * i + t]) {
          minX = std::min(minX, v.x - 150.0f);
          minY = std::min(minY, v.y - 150.0f);
          maxY = std::max(maxY, v.y - 150.0f);
        }
      const float jx = minX - (was.x - was.size);
      EXPECT_GE(jx, -1e-3f) << i;
      EXPECT_LE(jx, 0.19f + 1e-3f) << i;
      EXPECT_NEAR(minY, was.y - was.size, 1e-3f) << i;
      EXPECT_NEAR(maxY, was.y + was.size, 1e-3f) << i;
      jitter.push_back(jx);
    }
    if (frame == 0) {
      firstJitter = jitter;
    } else {
      int changed = 0;
      for (int i = 0; i < 110; ++i) changed += std::abs(jitter[i] - firstJitter[i]) > 1e-3f;
      EXPECT_GT(changed, 50) << "drawn anew every frame";
    }
  }
}

TEST_F(Bubbles, QuadCornersAndTextureCoordinates) {
  CBubbleSystem system;
  ASSERT_TRUE(system.Init(1));
  Particle& p = system.m_pParticles[0];
  p = Particle{};
  p.x = 10.0f;
  p.y = 20.0f;
  p.size = 2.0f;
  p.life = 200.0f;
  const auto polygons = CapturePolygons([&] { StepAndDraw(system, 1); });
  ASSERT_EQ(polygons.size(), 2u);
  // Texture (0,0) bottom-left, (1,0) top-left, (1,1) top-right, (0,1) bottom-right: the
  // picture stands on its side, as the bubble art is drawn for.
  int corners = 0;
  for (const FeedbackPolygon& tri : polygons)
    for (const FeedbackVertex& v : tri) {
      const bool left = v.x - 150.0f < 10.0f, bottom = v.y - 150.0f < 20.0f;
      EXPECT_EQ(v.s, bottom ? 0.0f : 1.0f) << v.x << "," << v.y;
      EXPECT_EQ(v.t, left ? 0.0f : 1.0f) << v.x << "," << v.y;
      EXPECT_NEAR(v.y - 150.0f, bottom ? 18.0f : 22.0f, 1e-3f);
      ++corners;
    }
  EXPECT_EQ(corners, 6);
}

TEST_F(Bubbles, EmittersAndPriming) {
  QIPAONUM = 50;
  CBubbleSystem systems[3];
  float emitters[3][3];
  SetUpBubbleEmitters(systems, emitters, kBox1024, QIPAONUM);
  const float expected[3][3] = {{0, -30, -150}, {0, -30, -250}, {0, -30, -100}};
  for (int k = 0; k < 3; ++k) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(emitters[k][c], expected[k][c]) << k << "," << c;
    EXPECT_EQ(systems[k].m_bColoured, 0);
    EXPECT_EQ(systems[k].m_nCount, 60);
    EXPECT_NE(systems[k].m_texBubble, 0u);
    // Primed: the shown bubbles have been moving for 110 frames; the hidden ones have not.
    int risen = 0;
    for (int i = 0; i < 60; ++i) risen += systems[k].m_pParticles[i].y > 1.0f;
    EXPECT_GT(risen, 30) << k;
    for (int i = 60; i < 110; ++i) EXPECT_LE(systems[k].m_pParticles[i].y, -0.96f) << k;
  }
  // The picture's files are gone from the folder.
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(getenv("XDG_CONFIG_HOME")) + "/quillfin"))
    EXPECT_EQ(entry.path().filename().string().rfind("Particle1", 0), std::string::npos)
        << entry.path();
}

// A taller box moves the emitters down to its bottom; the bubbles already rising stay where
// they are in the scene, and only those born afterwards start from the new bottom.
TEST_F(Bubbles, EmittersFollowANewBottomAndTheBubblesKeepTheirPlaces) {
  CBubbleSystem systems[3];
  float emitters[3][3];
  SetUpBubbleEmitters(systems, emitters, kBox1024, QIPAONUM);
  systems[1].Step(60);  // a step's quads, kept for the drawing
  const float keptY = emitters[1][1] + systems[1].m_pQuads[7].y;
  float before[3][110][3];
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 110; ++i) {
      const Particle& p = systems[k].m_pParticles[i];
      before[k][i][0] = emitters[k][0] + p.x;
      before[k][i][1] = emitters[k][1] + p.y;
      before[k][i][2] = emitters[k][2] + p.z;
    }
  SceneBox tall = kBox1024;
  tall.yMin = -39, tall.yMax = 39;  // a portrait screen's
  MoveBubbleEmitters(systems, emitters, tall);
  EXPECT_NEAR(emitters[1][1] + systems[1].m_pQuads[7].y, keptY, 1e-4f) << "drawn where it was";
  const float expected[3][3] = {{0, -44, -150}, {0, -44, -250}, {0, -44, -100}};
  for (int k = 0; k < 3; ++k) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(emitters[k][c], expected[k][c]) << k << "," << c;
    for (int i = 0; i < 110; ++i) {
      const Particle& p = systems[k].m_pParticles[i];
      EXPECT_NEAR(emitters[k][0] + p.x, before[k][i][0], 1e-4f) << k << "," << i;
      EXPECT_NEAR(emitters[k][1] + p.y, before[k][i][1], 1e-4f) << k << "," << i;
      EXPECT_NEAR(emitters[k][2] + p.z, before[k][i][2], 1e-4f) << k << "," << i;
    }
  }
  // A bubble at its end is born again just above the new emitter.
  systems[0].m_pParticles[0].life = 0.0f;
  systems[0].m_pParticles[0].fade = 1.0f;
  systems[0].Step(1);
  EXPECT_LE(systems[0].m_pParticles[0].y, 0.0f);
  EXPECT_GE(systems[0].m_pParticles[0].y, -1.0f);
}

// Frames no one sees may skip the drawing, and only the drawing: the bubbles, the random
// numbers left for the next frame and the GL state come out as if drawn.
TEST_F(Bubbles, AdvancingWithoutDrawingLeavesWhatDrawingLeaves) {
  struct Outcome {
    std::vector<Particle> particles;
    int nextRandom = 0;
    bool ownTextureBound = false;
    GLfloat texCoord[4] = {};
    GLfloat colour[4] = {};
    std::size_t polygons = 0;
  };
  const auto run = [](bool draw, unsigned char coloured) {
    plat::SeedRand(7);
    CBubbleSystem system;
    system.Init(110);
    system.m_bColoured = coloured;
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    glTexCoord4f(0.3f, 0.3f, 0.3f, 1.0f);
    Outcome o;
    o.polygons = CapturePolygons([&] {
                   for (int f = 0; f < 5; ++f) {
                     if (draw) {
                       StepAndDraw(system, 60);
                     } else {
                       system.AdvanceWithoutDrawing(60);
                     }
                   }
                 }).size();
    o.particles.assign(system.m_pParticles, system.m_pParticles + system.m_nAllocated);
    o.nextRandom = plat::Rand();
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    o.ownTextureBound = static_cast<unsigned>(bound) == system.m_texBubble;
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, o.texCoord);
    glGetFloatv(GL_CURRENT_COLOR, o.colour);
    return o;
  };
  for (unsigned char coloured : {0, 1}) {
    SCOPED_TRACE(coloured ? "coloured" : "plain");
    const Outcome drawn = run(true, coloured);
    const Outcome advanced = run(false, coloured);
    EXPECT_EQ(drawn.polygons, 5u * 60 * 2);
    EXPECT_EQ(advanced.polygons, 0u);
    ASSERT_EQ(advanced.particles.size(), drawn.particles.size());
    EXPECT_EQ(std::memcmp(advanced.particles.data(), drawn.particles.data(),
                          drawn.particles.size() * sizeof(Particle)),
              0);
    EXPECT_EQ(advanced.nextRandom, drawn.nextRandom);
    EXPECT_TRUE(drawn.ownTextureBound);
    EXPECT_TRUE(advanced.ownTextureBound);
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(advanced.texCoord[c], drawn.texCoord[c]) << c;
      EXPECT_EQ(advanced.colour[c], drawn.colour[c]) << c;
    }
  }
}

TEST_F(Bubbles, PassDrawsAtTheEmittersAndRestoresState) {
  QIPAONUM = 109;  // one bubble per column
  CBubbleSystem systems[3];
  const float emitters[3][3] = {{0, -30, -150}, {10, -30, -250}, {20, -30, -100}};
  for (CBubbleSystem& s : systems) {
    ASSERT_TRUE(s.Init(110));
    s.m_bColoured = 0;
    s.m_pParticles[0] = Particle{};
    s.m_pParticles[0].size = 1.0f;
    s.m_pParticles[0].life = 200.0f;
  }
  glEnable(GL_FOG);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glColor3f(0.5f, 0.25f, 1.0f);
  GLint blendSrc = 0, blendDst = 0;
  GLboolean fogDuring = GL_TRUE;
  std::vector<FeedbackPolygon> polygons = CapturePolygons([&] {
    StepAndDrawPass(systems, emitters, QIPAONUM);
    glGetIntegerv(GL_BLEND_SRC, &blendSrc);
    glGetIntegerv(GL_BLEND_DST, &blendDst);
    fogDuring = glIsEnabled(GL_FOG);
  });
  ASSERT_EQ(polygons.size(), 6u);
  const float centreX[3] = {5, 15, 25};
  for (int k = 0; k < 3; ++k) {
    float sumX = 0, sumY = 0;
    for (int t = 0; t < 2; ++t)
      for (const FeedbackVertex& v : polygons[2 * k + t]) {
        sumX += v.x - 150.0f;
        sumY += v.y - 150.0f;
        EXPECT_FLOAT_EQ(v.b, 1.0f) << "bubbles take the current colour";
        EXPECT_FLOAT_EQ(v.g, 0.25f);
      }
    // Six vertices around the centre emitter + (5, -45), jittered by at most 0.19 in x.
    EXPECT_NEAR(sumX / 6, centreX[k], 0.2f) << k;
    EXPECT_NEAR(sumY / 6, -75.0f, 1e-3f) << k;
  }
  EXPECT_EQ(blendSrc, GL_SRC_ALPHA);
  EXPECT_EQ(blendDst, GL_ONE);
  EXPECT_FALSE(fogDuring);
  EXPECT_FALSE(glIsEnabled(GL_FOG)) << "fog stays off after the pass";
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  GLfloat matrix[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(matrix[i], i % 5 == 0 ? 1.0f : 0.0f);
  GLint depth = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, 1);

  // On screen: a bubble in front of nearer geometry (no depth test) adds to it.
  for (CBubbleSystem& s : systems) s.m_pParticles[0].size = 20.0f;
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glColor3f(0.0f, 0.25f, 0.0f);
  glBegin(GL_QUADS);  // much nearer the viewer than any bubble
  glVertex3f(-150, -150, 500);
  glVertex3f(150, -150, 500);
  glVertex3f(150, 150, 500);
  glVertex3f(-150, 150, 500);
  glEnd();
  glColor4f(0.0f, 0.0f, 0.5f, 1.0f);
  StepAndDrawPass(systems, emitters, QIPAONUM);
  const auto inBubble = gl_.Pixel(150 - 10, 150 - 75);  // inside the first column only
  EXPECT_NEAR(inBubble[1], 64, 2) << "what lies behind shows through";
  EXPECT_NEAR(inBubble[2], 128, 2) << "the bubble is added on top";
  const auto outside = gl_.Pixel(150 - 100, 150 + 100);
  EXPECT_NEAR(outside[1], 64, 2);
  EXPECT_EQ(outside[2], 0);
}

}  // namespace
