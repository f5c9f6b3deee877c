// How bubbles move and when they are reborn.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/os/rand.h"
#include "scene/bubbles.h"

namespace {

constexpr float kRise = 0.0025f / 3.0f;

// A system of `count` zeroed particles, without the picture a full Init loads.
void Allocate(CBubbleSystem& system, int count) {
  ASSERT_TRUE(system.CParticleSystem::Init(count));
  ASSERT_EQ(system.m_nCount, count);
  for (int i = 0; i < count; ++i) {
    const Particle& p = system.m_pParticles[i];
    ASSERT_EQ(p.x, 0.0f);
    ASSERT_EQ(p.life, 0.0f);
    ASSERT_EQ(p.size, 0.0f);
  }
}

bool LooksNewborn(const Particle& p) {
  return p.y >= -1.0f && p.y <= -1.0f + 8 * 0.005f + 1e-6f && p.life == 200.0f && p.x >= -100.0f &&
         p.x <= 99.0f && p.ay == kRise && p.vy >= 0.0f;
}

enum class Limit { kCeiling, kFloor, kLife };

TEST(BubbleRules, ParticleLivesUntilItLeavesItsRangeOrFadesOut) {
  struct Case {
    const char* name;
    float y, vy, fade;
    Limit limit;  // what ends its life
    int frames;   // frames until the rebirth, the rebirth's own frame included
  };
  // Rising from 0 at 1 per frame plus the rise, the ceiling 130 is crossed in frame 124;
  // with fade 2.5 life reaches 0 in frame 80; falling at 1.5 per frame from -20 the floor
  // -25 is passed in frame 4.
  const Case cases[] = {
      {"fade 0 lives until the ceiling", 0.0f, 1.0f, 0.0f, Limit::kCeiling, 124},
      {"fade 2.5 fades out first", 0.0f, 1.0f, 2.5f, Limit::kLife, 80},
      {"falling below the floor", -20.0f, -1.5f, 0.0f, Limit::kFloor, 4},
  };
  for (const Case& c : cases) {
    plat::SeedRand(7);
    CBubbleSystem system;
    Allocate(system, 1);
    Particle& p = system.m_pParticles[0];
    p.y = c.y;
    p.vy = c.vy;
    p.ay = kRise;
    p.fade = c.fade;
    p.life = 200.0f;
    p.size = 0.7f;
    int frames = 0;
    Limit limit = Limit::kLife;
    while (++frames < 1000) {
      const Particle before = p;
      system.Update();
      const float y = before.y + before.vy;
      const float life = before.life - before.fade;
      if (y <= -25.0f || y >= 130.0f || life <= 0.0f) {
        limit = y >= 130.0f ? Limit::kCeiling : y <= -25.0f ? Limit::kFloor : Limit::kLife;
        EXPECT_TRUE(LooksNewborn(p)) << c.name;
        EXPECT_EQ(p.size, 0.7f) << c.name << ": the size survives rebirth";
        break;
      }
      ASSERT_EQ(p.y, y) << c.name;
      ASSERT_EQ(p.life, life) << c.name;
      ASSERT_EQ(p.vy, before.vy + kRise) << c.name;
    }
    EXPECT_EQ(limit, c.limit) << c.name;
    EXPECT_EQ(frames, c.frames) << c.name;
  }
}

TEST(BubbleRules, NoParticleIsLeftBeyondALimitAfterAnUpdate) {
  plat::SeedRand(1);
  CBubbleSystem system;
  Allocate(system, 110);  // life 0: every particle is reborn in the first update
  for (int frame = 0; frame < 5000; ++frame) {
    system.Update();
    for (int i = 0; i < system.m_nCount; ++i) {
      const Particle& p = system.m_pParticles[i];
      ASSERT_LT(p.y, 130.0f) << "frame " << frame << " particle " << i;
      ASSERT_GT(p.y, -25.0f) << "frame " << frame << " particle " << i;
      ASSERT_GT(p.life, 0.0f) << "frame " << frame << " particle " << i;
      ASSERT_GE(p.fade, 0.0f);
      ASSERT_LE(p.fade, 49 * 0.05f + 1e-6f);
      ASSERT_GE(p.r, 0.0f);
      ASSERT_LE(p.r, 254.0f);
    }
  }
}

TEST(BubbleRules, RebirthDrawsFromFifteenBitNumbers) {
  // A bubble reborn drifts toward the viewer by (r % 90000) millionths of a unit per frame
  // with r at most 32767: between 0 and 0.032767, 0.016 on average.
  plat::SeedRand(1);
  CBubbleSystem system;
  Allocate(system, 110);
  double sumVz = 0.0;
  float maxVz = 0.0f;
  int births = 0;
  for (int round = 0; round < 300; ++round) {
    for (int i = 0; i < system.m_nCount; ++i) system.m_pParticles[i].life = 0.0f;
    system.Update();  // every particle is reborn
    for (int i = 0; i < system.m_nCount; ++i) {
      const Particle& p = system.m_pParticles[i];
      ASSERT_TRUE(LooksNewborn(p));
      ASSERT_GE(p.vz, 0.0f);
      ASSERT_LE(p.vz, 32767 * 0.000001f + 1e-9f) << "round " << round << " particle " << i;
      ASSERT_GE(p.z, 0.0f);
      ASSERT_LE(p.z, 8999 * 0.000001f + 1e-9f);
      ASSERT_LE(p.vy, 8999 * 0.000042f + 1e-6f);
      sumVz += p.vz;
      maxVz = std::max(maxVz, p.vz);
      ++births;
    }
  }
  EXPECT_NEAR(sumVz / births, 0.016384, 0.0005);
  EXPECT_GT(maxVz, 0.0325f) << "the whole range is drawn";
}

TEST(BubbleRules, UpdateAdvancesOnlyTheCountedParticles) {
  CBubbleSystem system;
  Allocate(system, 4);
  for (int i = 0; i < 4; ++i) {
    system.m_pParticles[i].life = 200.0f;
    system.m_pParticles[i].vx = 1.0f;
  }
  system.m_nCount = 2;
  system.Update();
  EXPECT_EQ(system.m_pParticles[1].x, 1.0f);
  EXPECT_EQ(system.m_pParticles[2].x, 0.0f) << "kept for when the count grows again";
}

TEST(BubbleRules, InitRefusesANegativeCount) {
  CBubbleSystem system;
  EXPECT_FALSE(system.CParticleSystem::Init(-1));
  EXPECT_EQ(system.m_nCount, 0);
  EXPECT_EQ(system.m_pParticles, nullptr);
}

}  // namespace
