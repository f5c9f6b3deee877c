// The frame's fish pass: which slots are drawn, with which species' texture, and which
// fish are left untouched.
#include "scene/fish_pass.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "fish/fish.h"
#include "fish/population.h"
#include "offscreen_gl.h"

namespace {

constexpr int kW = 480, kH = 240;  // 4 pixels per scene unit over x -60..60, y -30..30

// Green falls by 20 per index, from 250 at 0 to 30 at 11, so the twelve colours used here all
// differ and none equals the black clear colour. Red wraps in its byte at index 10, where 270
// becomes 14, but green still tells the species apart.
std::array<std::uint8_t, 3> SpeciesColour(int j) {
  return {static_cast<std::uint8_t>(20 + j * 25), static_cast<std::uint8_t>(250 - j * 20),
          static_cast<std::uint8_t>(j % 2 ? 60 : 180)};
}

// Lays the slots out so that one pixel read at a fish's centre tells which species' texture was
// drawn there, if any.
class FishPass : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl.ok());
    glViewport(0, 0, kW, kH);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A parallel projection keeps x and y independent of depth, which lets Frame turn a scene
    // position into a pixel with just an offset and a factor of 4.
    glOrtho(-60, 60, -30, 30, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    // White leaves the texel unchanged under GL's default modulating texture mode, so Frame can
    // compare pixels for equality.
    glColor4f(1, 1, 1, 1);
    glGenTextures(12, tex);
    for (int j = 0; j < 12; ++j) {
      const auto c = SpeciesColour(j);
      std::uint8_t px[2 * 2 * 3];
      for (int k = 0; k < 4; ++k) std::memcpy(&px[k * 3], c.data(), 3);
      glBindTexture(GL_TEXTURE_2D, tex[j]);
      // GL's default minifying filter needs mipmaps; with just level 0 uploaded, the texture would
      // be incomplete and not applied.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, px);
    }
    // Every slot level at heading 0 on its own spot of a 10 x 5 grid, well apart.
    for (int i = 0; i < kMaxFish; ++i) {
      CFish& f = fish[i];
      f.SetLimits(-60, 60, 30, -45, -85, -55);
      f.m_nSize = 4;
      f.m_fHeading = f.m_fTargetHeading = f.m_fTurnStart = 0;
      f.m_bTurnDone = f.m_bBendSettled = true;
      for (int& a : f.m_nStationAngle) a = 0;
      f.m_fTargetPitch = f.m_fPitch = 0;
      f.m_nWanderTicks = 0;
      f.m_vPos[0] = -49.5f + 11 * (i % 10);
      f.m_vPos[1] = -22 + 11 * (i / 10);
      f.m_vPos[2] = -70;
    }
    // The counts are global, so they are cleared before and after a test to keep them from leaking
    // into the next.
    std::memset(g_nFishCount, 0, sizeof g_nFishCount);
  }
  void TearDown() override { std::memset(g_nFishCount, 0, sizeof g_nFishCount); }

  // Draws one frame's fish pass and returns, per slot, the species whose colour shows at
  // the fish's centre, or -1 for none.
  std::array<int, kMaxFish> Frame(int warmup) {
    // Positions are saved before the step, because StepFishPass moves the fish on from where this
    // frame draws them. Slot 0 at (-49.5, -22) is looked up at pixel (42, 32).
    float where[kMaxFish][2];
    for (int i = 0; i < kMaxFish; ++i)
      where[i][0] = fish[i].m_vPos[0], where[i][1] = fish[i].m_vPos[1];
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    StepFishPass(fish, g_nFishCount, warmup, kept);
    DrawFishPass(fish, tex, kept);
    std::array<int, kMaxFish> shown;
    for (int i = 0; i < kMaxFish; ++i) {
      auto p = gl.Pixel(static_cast<int>((where[i][0] + 60) * 4),
                        static_cast<int>((where[i][1] + 30) * 4));
      shown[i] = -1;
      for (int j = 0; j < 12; ++j) {
        const auto c = SpeciesColour(j);
        if (p[0] == c[0] && p[1] == c[1] && p[2] == c[2]) shown[i] = j;
      }
    }
    return shown;
  }

  // The position is compared bit for bit, so even the smallest drift counts; the tick counters
  // also catch a slot that was stepped without moving.
  bool Untouched(int i, const CFish& before) {
    const CFish& f = fish[i];
    return std::memcmp(f.m_vPos, before.m_vPos, sizeof f.m_vPos) == 0 &&
           f.m_nWanderTicks == before.m_nWanderTicks && f.m_nMouthTicks == before.m_nMouthTicks &&
           f.m_oscBody.nTicks == before.m_oscBody.nTicks && f.m_bCrowded == before.m_bCrowded;
  }

  OffscreenGl gl{kW, kH};
  CFish fish[kMaxFish];
  FishPassFrame kept;
  GLuint tex[12];
};

TEST_F(FishPass, CountsMapSlotsToSpeciesAndFreezeTheRest) {
  g_nFishCount[0] = 2, g_nFishCount[2] = 3;
  CFish before[kMaxFish];
  for (int i = 0; i < kMaxFish; ++i) before[i] = fish[i];
  std::array<int, kMaxFish> shown = Frame(50);
  // Slots are dealt out in species order: two for species 0, none for species 1, three for species
  // 2. A warm-up of 50 is high enough to hold none of them back.
  const int expected[5] = {0, 0, 2, 2, 2};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(shown[i], expected[i]) << "slot " << i;
    EXPECT_FALSE(Untouched(i, before[i])) << "slot " << i << " was not animated";
  }
  for (int i = 5; i < kMaxFish; ++i) {
    EXPECT_EQ(shown[i], -1) << "slot " << i;
    EXPECT_TRUE(Untouched(i, before[i])) << "slot " << i;
  }
  gl.SavePng("fish_pass_2_0_3");

  // One more fish of species 0: slot 2 changes species, slot 5 comes into play where it
  // was placed.
  g_nFishCount[0] = 3;
  shown = Frame(50);
  const int raised[6] = {0, 0, 0, 2, 2, 2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(shown[i], raised[i]) << "slot " << i;
  EXPECT_EQ(shown[6], -1);
  // Slot 5 was drawn where it was placed (above) and has since swum one frame from there.
  EXPECT_FALSE(Untouched(5, before[5]));
  // The snapshot taken before the first frame still gives slot 5's starting point, since that
  // frame left it frozen.
  float step = 0;
  for (int k = 0; k < 3; ++k) step += std::pow(fish[5].m_vPos[k] - before[5].m_vPos[k], 2.0f);
  EXPECT_GT(std::sqrt(step), 0.01f);
  EXPECT_LE(std::sqrt(step), 0.15f + 1e-4f) << "no more than one frame at the top speed";
}

TEST_F(FishPass, NoCountsDrawNothingAndTouchNothing) {
  for (int32_t count : {0, -1}) {
    for (int32_t& c : g_nFishCount) c = count;
    CFish before[kMaxFish];
    for (int i = 0; i < kMaxFish; ++i) before[i] = fish[i];
    std::array<int, kMaxFish> shown = Frame(50);
    for (int i = 0; i < kMaxFish; ++i) {
      EXPECT_EQ(shown[i], -1) << "count " << count << " slot " << i;
      EXPECT_TRUE(Untouched(i, before[i])) << "count " << count << " slot " << i;
    }
  }
}

TEST_F(FishPass, NegativeCountsHoldNoSlots) {
  // Species 0 and 2 count as zero, so species 1 takes slots 0 and 1 and species 3 takes slot 2.
  g_nFishCount[0] = -3, g_nFishCount[1] = 2, g_nFishCount[2] = -7, g_nFishCount[3] = 1;
  std::array<int, kMaxFish> shown = Frame(50);
  EXPECT_EQ(shown[0], 1);
  EXPECT_EQ(shown[1], 1);
  EXPECT_EQ(shown[2], 3);
  EXPECT_EQ(shown[3], -1);
}

TEST_F(FishPass, WarmupLetsOneMoreFishInEachFrame) {
  g_nFishCount[4] = 6;
  // Slots up to and including the warm-up number are let in, capped by the count: 2 shows slots 0
  // to 2, while 49 shows just the six that exist.
  struct Case {
    int warmup, drawn;
  } cases[] = {{0, 1}, {1, 2}, {2, 3}, {49, 6}};
  for (const Case& c : cases) {
    std::array<int, kMaxFish> shown = Frame(c.warmup);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(shown[i], i < c.drawn ? 4 : -1) << "warm-up " << c.warmup << " slot " << i;
  }
}

TEST_F(FishPass, AtMostFiftyFishAndLaterSpeciesStayOut) {
  // 49 + 1 fills the 50 slots exactly, leaving none for species 2.
  g_nFishCount[0] = 49, g_nFishCount[1] = 1, g_nFishCount[2] = 5;
  std::array<int, kMaxFish> shown = Frame(50);
  EXPECT_EQ(shown[48], 0);
  EXPECT_EQ(shown[49], 1);
  for (int i = 0; i < kMaxFish; ++i) EXPECT_NE(shown[i], 2) << "slot " << i;
}

}  // namespace
