// How a frame's fish are drawn by their size on screen: what each one hands to GL (read back
// through GL_FEEDBACK) and what the reduced mesh and the culled body do to the picture.
#include "fish/fish_detail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "fish/fish.h"
#include "fish/population.h"
#include "fish_feedback.h"
#include "offscreen_gl.h"
#include "resting_fish.h"
#include "scene/fish_pass.h"
#include "scene/scene_gl.h"
#include "scene/screen_projection.h"
#include "scene_view.h"

namespace {

// A frame of one fish at `pos`, stepped and with its drawing chosen for a width x height view.
FishInFrame OneFish(CFish& f, const float pos[3], int width, int height) {
  f.SetLimits(-200, 200, 200, -200, -200, 0);
  for (int c = 0; c < 3; ++c) f.m_vPos[c] = pos[c];
  FishPassFrame frame;
  frame.nCount = 1;
  frame.fish[0].nSlot = 0;
  frame.fish[0].nSpecies = 0;
  f.Step(frame.fish[0].drawing);
  ChooseFishDetails(&f, ScreenProjection(width, height), frame);
  return frame.fish[0];
}

// Skins of hard stripes across and along the fish, where any move of the picture shows.
struct StripedSkins {
  unsigned int names[12];
  StripedSkins() {
    constexpr int n = 64;
    glGenTextures(12, names);
    for (int j = 0; j < 12; ++j) {
      std::vector<std::uint8_t> px(n * n * 3);
      for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
          std::uint8_t* p = &px[(y * n + x) * 3];
          const bool a = (x / 4 + j) % 2 != 0, b = (y / 3) % 2 != 0;
          p[0] = a ? 230 : 40, p[1] = b ? 200 : 60, p[2] = static_cast<std::uint8_t>(25 * j);
        }
      glBindTexture(GL_TEXTURE_2D, names[j]);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, n, n, 0, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    }
  }
};

// The share of pixels (0..1) that differ between two RGBA buffers.
double DifferingShare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  long differing = 0;
  for (std::size_t i = 0; i < a.size(); i += 4)
    if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++differing;
  return static_cast<double>(differing) / static_cast<double>(a.size() / 4);
}

// What GL is handed for one fish as the frame would draw it, in the view's own projection; the
// depth test off, so that nothing is culled and every triangle handed over is fed back.
TEST(FishDetailGl, ALargeFishKeepsTheFullMeshAndASmallOneIsReduced) {
  OffscreenGl gl{64, 64};
  ASSERT_TRUE(gl.ok());
  struct Case {
    int width, height, size;
    float z;
    FishDetail detail;
    std::size_t triangles;
  } cases[] = {
      // Lengths on screen: size x height x 1.207 / the distance from the eye at z = -7.
      {1920, 1080, 8, -55, FishDetail::kFull, 376},     // 217 pixels
      {1920, 1080, 3, -60, FishDetail::kFull, 376},     // 74
      {1920, 1080, 2, -85, FishDetail::kReduced, 266},  // 33
      {320, 240, 8, -50, FishDetail::kFull, 376},       // 54
      {320, 240, 5, -70, FishDetail::kReduced, 266},    // 23
      {320, 240, 2, -85, FishDetail::kReduced, 266},    // 7
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.width << "x" << c.height << " size " << c.size << " at z " << c.z);
    CFish f = RestingFish(c.size, 30);
    const float pos[3] = {0, 0, c.z};
    const FishInFrame in = OneFish(f, pos, c.width, c.height);
    EXPECT_EQ(in.drawing.detail, c.detail);
    SetUpSceneView(c.width, c.height);
    glDisable(GL_DEPTH_TEST);
    const std::vector<FedTriangle> fed = CaptureFeedback([&] {
      glPushMatrix();
      glTranslatef(in.drawing.vPos[0], in.drawing.vPos[1], in.drawing.vPos[2]);
      f.Draw(0, in.drawing);
      glPopMatrix();
    });
    EXPECT_EQ(fed.size(), c.triangles);
    g_bFullFishMesh = true;
    EXPECT_EQ(OneFish(f, pos, c.width, c.height).drawing.detail, FishDetail::kFullBothSides)
        << "--full-mesh draws every fish whole";
    g_bFullFishMesh = false;
  }
}

// Fifty fish of every size, heading and distance over a small view: drawn as their sizes choose
// (reduced meshes, the bodies' hidden faces culled) they differ from the full meshes drawn from
// both sides in at most 1% of the view; and the culled body alone, on fish too large to reduce,
// changes next to nothing (a body drawn inside out, or a fin culled, changes far more).
TEST(FishDetailGl, ReducedMeshesAndCulledBodiesKeepTheSmallViewsPicture) {
  struct Case {
    int width, height;
    int sizeBase;  // sizes sizeBase .. sizeBase + 6
    double limit;
    int minReduced;
  } cases[] = {
      {320, 240, 2, 0.01, 30},
      {960, 540, 5, 0.002, 0},  // nearly every fish large enough for the full mesh
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    OffscreenGl gl{c.width, c.height};
    ASSERT_TRUE(gl.ok());
    StripedSkins skins;
    static CFish fish[kMaxFish];
    for (int i = 0; i < kMaxFish; ++i) {
      CFish& f = fish[i];
      f = RestingFish(c.sizeBase + i % 7, static_cast<float>((i * 47) % 360));
      f.m_fPitch = f.m_fTargetPitch = static_cast<float>((i % 5) * 8 - 16);
      f.SetLimits(-200, 200, 200, -200, -200, 0);
      f.m_vPos[0] = -29.0f + 6.5f * static_cast<float>(i % 10);
      f.m_vPos[1] = -19.0f + 9.5f * static_cast<float>(i / 10);
      f.m_vPos[2] = -57.0f - 4.0f * static_cast<float>(i % 7);
    }
    FishPassFrame frame;
    frame.nCount = kMaxFish;
    int reduced = 0;
    for (int i = 0; i < kMaxFish; ++i) {
      frame.fish[i].nSlot = i;
      frame.fish[i].nSpecies = i % kSpeciesCount;
      fish[i].Step(frame.fish[i].drawing);
    }
    ChooseFishDetails(fish, ScreenProjection(c.width, c.height), frame);
    for (int i = 0; i < kMaxFish; ++i)
      reduced += frame.fish[i].drawing.detail == FishDetail::kReduced ? 1 : 0;
    EXPECT_GE(reduced, c.minReduced);

    auto drawAll = [&](FishDetail* force) {
      SetUpSceneView(c.width, c.height);
      glClearColor(0.05f, 0.1f, 0.2f, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      FishPassFrame f = frame;
      if (force)
        for (int i = 0; i < kMaxFish; ++i) f.fish[i].drawing.detail = *force;
      DrawFishPass(fish, skins.names, f);
      return gl.Pixels();
    };
    FishDetail whole = FishDetail::kFullBothSides, culled = FishDetail::kFull;
    const std::vector<std::uint8_t> full = drawAll(&whole);
    const std::vector<std::uint8_t> chosen = drawAll(nullptr);
    const std::vector<std::uint8_t> fullCulled = drawAll(&culled);
    EXPECT_LE(DifferingShare(chosen, full), c.limit);
    EXPECT_LE(DifferingShare(fullCulled, full), 0.0005);
    if (DifferingShare(chosen, full) > c.limit) gl.SavePng("fish_detail_chosen");
  }
}

}  // namespace
