// The backdrop picture: open water lit from the surface, light shafts, a distant reef,
// rocks, corals and swaying plants on a rippled sand floor.
// The sheet it is shown on is about 1.6 times taller per pixel than wide, so round things
// are painted squashed by kAspect to look round on screen. The picture is shown mirrored
// left to right; nothing in it reads in one direction only.
#include "backdrop_art.h"

#include <algorithm>

namespace art {
namespace {

constexpr int kW = 1024, kH = 512;
constexpr float kAspect = 1.6f;

Rgb WaterAt(float fx, float fy) {
  // Bright turquoise under the surface to deep blue near the floor.
  Rgb top = Hex(0x5FC4D8), mid = Hex(0x1F7EA8), deep = Hex(0x0C3F6E);
  Rgb c = fy < 0.45f ? Mix(top, mid, SmoothStep(0.0f, 0.45f, fy))
                     : Mix(mid, deep, SmoothStep(0.45f, 1.0f, fy));
  float haze = Fbm(fx * 3.0f, fy * 2.0f, 4, 11);
  return c * (0.92f + 0.16f * haze);
}

// How much a colour at depth fy (0 surface .. 1 floor) and distance `far` (0 near .. 1 far)
// has faded into the water.
Rgb InWater(Rgb c, float fx, float fy, float far) { return Mix(c, WaterAt(fx, fy), far); }

void PaintWater(Canvas& c) {
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      float fx = (x + 0.5f) / kW, fy = (y + 0.5f) / kH;
      Rgb col = WaterAt(fx, fy);
      // A rippling bright band just under the surface.
      float ripple = Fbm(fx * 22.0f, fy * 60.0f, 3, 5);
      float surface =
          (1.0f - SmoothStep(0.0f, 0.09f, fy)) * (0.35f + 0.65f * SmoothStep(0.45f, 0.75f, ripple));
      col = col + Hex(0xBFF4FF) * (0.35f * surface);
      c.Set(x, y, col);
    }
  }
}

// Sun rays fanning out from a point high above the surface; stronger near the top.
void PaintLightShafts(Canvas& c, float strength, float floorCut) {
  const float sunX = kW * 0.42f, sunY = -kH * 1.3f;
  Random rng(4242);
  struct Ray {
    float angle, width, power;
  };
  std::vector<Ray> rays;
  for (int i = 0; i < 9; ++i)
    rays.push_back({rng.Range(-0.42f, 0.42f), rng.Range(0.010f, 0.030f), rng.Range(0.5f, 1.0f)});
  for (int y = 0; y < kH; ++y) {
    float fy = (y + 0.5f) / kH;
    float depthFade = std::pow(1.0f - SmoothStep(0.0f, floorCut, fy), 1.4f);
    if (depthFade <= 0) continue;
    for (int x = 0; x < kW; ++x) {
      float ang = std::atan2(x + 0.5f - sunX, y + 0.5f - sunY);
      float light = 0;
      for (const Ray& r : rays) {
        float d = (ang - r.angle) / r.width;
        light += r.power * std::exp(-d * d);
      }
      float flicker = 0.6f + 0.4f * Fbm(ang * 60.0f, fy * 3.0f, 3, 77);
      c.AddLight(x, y, Hex(0xD8FFF4), strength * light * flicker * depthFade);
    }
  }
}

// The height of a ridge line across the picture (pixels from the top).
float Ridge(float fx, float base, float amp, float freq, std::uint32_t seed) {
  return kH * (base - amp * Fbm(fx * freq, 0.5f, 4, seed));
}

void PaintDistantReef(Canvas& c) {
  for (int x = 0; x < kW; ++x) {
    float fx = (x + 0.5f) / kW;
    float far = Ridge(fx, 0.74f, 0.26f, 3.0f, 21);
    float nearer = Ridge(fx, 0.80f, 0.22f, 5.0f, 23);
    for (int y = 0; y < kH; ++y) {
      float fy = (y + 0.5f) / kH;
      if (y + 0.5f > far) {
        float a = Clamp01(y + 0.5f - far);
        Rgb rock = Mix(Hex(0x2C6A80), Hex(0x1C4E68), Fbm(fx * 30, fy * 18, 3, 31));
        c.Blend(x, y, InWater(rock, fx, fy, 0.45f), a);
      }
      if (y + 0.5f > nearer) {
        float a = Clamp01(y + 0.5f - nearer);
        float tex = Fbm(fx * 50, fy * 30, 4, 37);
        Rgb rock = Mix(Hex(0x2F5E66), Hex(0x4C7E78), tex) *
                   (0.8f + 0.3f * SmoothStep(nearer + 30, nearer, y + 0.5f));
        c.Blend(x, y, InWater(rock, fx, fy, 0.28f), a);
      }
    }
  }
}

float SandTop(float fx) { return kH * (0.80f - 0.05f * Fbm(fx * 4.0f, 3.0f, 3, 51)); }

// Bright net of light focused by the waves, as it dances on the floor.
float Caustics(float x, float y) {
  float a = std::fabs(std::sin(x * 0.055f + 2.0f * Fbm(x * 0.01f, y * 0.02f, 2, 61) * 3.0f));
  float b = std::fabs(std::sin(y * 0.09f + x * 0.02f + 3.0f * Fbm(x * 0.012f, y * 0.03f, 2, 63)));
  return std::pow(1.0f - std::min(a, b), 8.0f);
}

void PaintSand(Canvas& c) {
  for (int x = 0; x < kW; ++x) {
    float fx = (x + 0.5f) / kW;
    float top = SandTop(fx);
    for (int y = static_cast<int>(top) - 1; y < kH; ++y) {
      if (y < 0) continue;
      float fy = (y + 0.5f) / kH;
      float a = Clamp01(y + 0.5f - top);
      float depth = (y - top) / (kH - top);  // 0 at the far edge .. 1 at the front
      float ripple =
          0.5f + 0.5f * std::sin(x * 0.09f + 8.0f * Fbm(fx * 6, fy * 8, 3, 53) + y * 0.25f);
      float grain = ValueNoise(x * 0.7f, y * 0.7f, 57);
      Rgb sand = Mix(Hex(0xB8A47C), Hex(0xE2D2A6), 0.45f * ripple + 0.35f * depth);
      sand = sand * (0.9f + 0.15f * grain);
      sand = sand + Hex(0xFFF8D8) * (0.35f * Caustics(x, y * kAspect) * (0.4f + 0.6f * depth));
      c.Blend(x, y, InWater(sand, fx, fy, 0.45f * (1.0f - depth)), a);
    }
  }
}

// A rock: an irregular squashed blob lit from above, mossy on top.
void PaintRock(Canvas& c, float cx, float cy, float rx, std::uint32_t seed, float far) {
  float ry = rx / kAspect * 0.8f;
  for (int y = static_cast<int>(cy - ry * 1.6f); y < static_cast<int>(cy + ry * 0.6f); ++y) {
    for (int x = static_cast<int>(cx - rx * 1.4f); x < static_cast<int>(cx + rx * 1.4f); ++x) {
      if (!c.Inside(x, y)) continue;
      float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      float ang = std::atan2(dy, dx);
      float edge =
          1.0f + 0.25f * (Fbm(std::cos(ang) * 2 + seed, std::sin(ang) * 2, 3, seed) - 0.5f) * 2.0f;
      float d = std::sqrt(dx * dx + dy * dy);
      // Buried in the sand along an uneven line, fading into it.
      float buried = 0.22f + 0.18f * Fbm(x * 0.03f, seed * 0.1f, 3, seed + 5);
      float a = Clamp01((edge - d) * rx * 0.8f) * (1.0f - SmoothStep(buried - 0.08f, buried, dy));
      if (a <= 0) continue;
      // Lit like a lumpy dome: the normal leans with the position and the surface noise.
      float bump = Fbm(x * 0.045f, y * 0.07f, 4, seed + 3);
      float nz = std::sqrt(std::max(0.05f, 1.0f - d * d / (edge * edge)));
      float lit =
          Clamp01(0.25f + 0.55f * (-dy * 0.8f - dx * 0.3f + nz * 0.6f) + 0.5f * (bump - 0.5f));
      Rgb stone = Mix(Hex(0x2E3A40), Hex(0x9AA49C), lit);
      stone = stone * (0.85f + 0.3f * ValueNoise(x * 0.3f, y * 0.45f, seed + 7));
      float crack = std::fabs(Fbm(x * 0.02f, y * 0.035f, 3, seed + 11) - 0.5f);
      stone = stone * (0.7f + 0.3f * SmoothStep(0.0f, 0.03f, crack));
      float moss = SmoothStep(-0.1f, -0.7f, dy) *
                   SmoothStep(0.42f, 0.62f, Fbm(x * 0.04f, y * 0.06f, 3, seed + 9));
      stone = Mix(stone, Mix(Hex(0x3F7A2E), Hex(0x86B84A), lit), moss * 0.85f);
      // Contact shadow where the rock meets the sand.
      stone = stone * (1.0f - 0.3f * SmoothStep(0.0f, buried, dy));
      float fx = (x + 0.5f) / kW, fy = (y + 0.5f) / kH;
      c.Blend(x, y, InWater(stone, fx, fy, far), a);
    }
  }
}

// A ribbon plant rising from (x, base), swaying; drawn as a tapering chain of strokes.
void PaintPlant(Canvas& c, Random& rng, float x, float base, float height, Rgb colour, float far) {
  int blades = 3 + rng.Below(4);
  for (int b = 0; b < blades; ++b) {
    float h = height * rng.Range(0.55f, 1.0f);
    float lean = rng.Range(-0.35f, 0.35f), phase = rng.Range(0, 6.28f),
          width = rng.Range(5.0f, 9.0f);
    Rgb col = colour * rng.Range(0.8f, 1.15f);
    float px = x + rng.Range(-6, 6), py = base;
    const int kSegments = 24;
    for (int s = 1; s <= kSegments; ++s) {
      float t = static_cast<float>(s) / kSegments;
      float nx = x + lean * h * 0.5f * t + std::sin(t * 4.0f + phase) * 14.0f * t;
      float ny = base - h * t;
      float w0 = width * (1.0f - 0.8f * (t - 1.0f / kSegments)), w1 = width * (1.0f - 0.8f * t);
      float lit = 0.75f + 0.35f * t;
      float fy = ny / kH;
      c.Stroke(px, py, nx, ny, w0, w1, InWater(col * lit, x / kW, fy, far));
      // A lighter midrib.
      c.Stroke(px, py, nx, ny, w0 * 0.25f, w1 * 0.25f,
               InWater(col * (lit + 0.35f), x / kW, fy, far), 0.6f);
      px = nx;
      py = ny;
    }
  }
}

// Branching coral: each branch forks into two thinner ones.
void PaintCoralBranch(Canvas& c, Random& rng, float x, float y, float angle, float len, float width,
                      int depth, Rgb colour, float far) {
  float nx = x + std::sin(angle) * len, ny = y - std::cos(angle) * len / kAspect * 1.3f;
  Rgb col = InWater(colour * (0.85f + 0.1f * (4 - depth)), x / kW, y / kH, far);
  c.Stroke(x, y, nx, ny, width, width * 0.75f, col);
  if (depth == 0) {
    c.FillEllipse(nx, ny, width * 0.55f, width * 0.55f / kAspect * 1.3f,
                  InWater(colour * 1.35f, x / kW, y / kH, far));
    return;
  }
  int forks = 2;
  for (int i = 0; i < forks; ++i) {
    float a = angle + (i == 0 ? -1 : 1) * rng.Range(0.25f, 0.6f);
    PaintCoralBranch(c, rng, nx, ny, a, len * rng.Range(0.65f, 0.85f), width * 0.72f, depth - 1,
                     colour, far);
  }
}

// A brain coral dome with its winding grooves.
void PaintBrainCoral(Canvas& c, float cx, float cy, float rx, Rgb colour, std::uint32_t seed) {
  float ry = rx / kAspect;
  for (int y = static_cast<int>(cy - ry - 2); y <= static_cast<int>(cy + 2); ++y) {
    for (int x = static_cast<int>(cx - rx - 2); x <= static_cast<int>(cx + rx + 2); ++x) {
      if (!c.Inside(x, y)) continue;
      float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      float d = std::sqrt(dx * dx + dy * dy);
      float a = Clamp01((1.0f - d) * rx);
      if (a <= 0 || dy > 0.05f) continue;
      float groove = std::fabs(std::sin((Fbm(x * 0.03f, y * 0.05f, 3, seed) * 30.0f)));
      float lit = Clamp01(0.8f - dy * -0.6f - d * 0.4f);
      Rgb col = colour * (0.55f + 0.55f * lit) * (0.75f + 0.3f * groove);
      c.Blend(x, y, InWater(col, x / static_cast<float>(kW), y / static_cast<float>(kH), 0.12f), a);
    }
  }
}

// A sea fan: a flat lattice of fine twigs.
void PaintSeaFan(Canvas& c, Random& rng, float x, float base, float size, Rgb colour, float far) {
  for (int i = 0; i < 26; ++i) {
    float ang = rng.Range(-1.0f, 1.0f);
    float len = size * rng.Range(0.5f, 1.0f);
    float px = x, py = base;
    for (int s = 1; s <= 8; ++s) {
      float t = s / 8.0f;
      float nx = x + std::sin(ang) * len * t + rng.Range(-3, 3);
      float ny = base - std::cos(ang * 0.8f) * len * t / kAspect * 1.4f + rng.Range(-2, 2);
      c.Stroke(px, py, nx, ny, 3.0f * (1 - t) + 1.2f, 3.0f * (1 - t) + 1.0f,
               InWater(colour, x / kW, ny / kH, far), 0.85f);
      px = nx;
      py = ny;
    }
  }
}

// A tube sponge: a cluster of open tubes, darker inside the rims.
void PaintTubeSponge(Canvas& c, Random& rng, float x, float base, float height, Rgb colour) {
  int tubes = 3 + rng.Below(3);
  for (int i = 0; i < tubes; ++i) {
    float tx = x + rng.Range(-26, 26), h = height * rng.Range(0.5f, 1.0f), w = rng.Range(16, 24);
    float lean = rng.Range(-0.25f, 0.25f);
    float topX = tx + lean * h, topY = base - h;
    Rgb col = colour * rng.Range(0.85f, 1.1f);
    c.Stroke(tx, base, topX, topY, w, w * 1.15f, InWater(col * 0.8f, x / kW, base / kH, 0.06f));
    c.Stroke(tx - w * 0.2f, base, topX - w * 0.2f, topY, w * 0.35f, w * 0.4f,
             InWater(col * 1.15f, x / kW, base / kH, 0.06f), 0.7f);
    for (int k = 0; k < 14; ++k) {  // pores along the wall
      float t = rng.Range(0.05f, 0.9f), side = rng.Range(-0.3f, 0.35f) * w;
      c.FillEllipse(tx + (topX - tx) * t + side, base + (topY - base) * t, 1.6f, 1.2f, col * 0.5f,
                    0.7f);
    }
    c.FillEllipse(topX, topY, w * 0.6f, w * 0.6f / kAspect,
                  InWater(col * 1.2f, x / kW, topY / kH, 0.06f));
    c.FillEllipse(topX, topY, w * 0.4f, w * 0.38f / kAspect, Hex(0x2A1410));
  }
}

// A sea anemone: many short swaying tentacles with pale tips on a round foot.
void PaintAnemone(Canvas& c, Random& rng, float x, float base, float size, Rgb colour, Rgb tips) {
  c.FillEllipse(x, base, size * 0.55f, size * 0.3f / kAspect,
                InWater(colour * 0.6f, x / kW, base / kH, 0.05f));
  for (int i = 0; i < 60; ++i) {
    float ang = rng.Range(-1.3f, 1.3f), len = size * rng.Range(0.6f, 1.0f);
    float sx = x + std::sin(ang) * size * 0.4f, sy = base - 2;
    float mx = sx + std::sin(ang) * len * 0.5f + rng.Range(-4, 4);
    float my = sy - std::cos(ang) * len * 0.5f / kAspect * 1.4f;
    float ex = mx + std::sin(ang * 1.3f) * len * 0.5f,
          ey = my - std::cos(ang) * len * 0.4f / kAspect * 1.4f;
    Rgb col = InWater(colour * rng.Range(0.8f, 1.15f), x / kW, base / kH, 0.05f);
    c.Stroke(sx, sy, mx, my, 4.0f, 3.2f, col);
    c.Stroke(mx, my, ex, ey, 3.2f, 2.2f, col);
    c.FillEllipse(ex, ey, 1.8f, 1.4f, tips);
  }
}

// A starfish lying on the sand (seen from above at a low angle, so squashed).
void PaintStarfish(Canvas& c, float x, float y, float r, Rgb colour) {
  for (int arm = 0; arm < 5; ++arm) {
    float ang = arm * 2 * kPi / 5 + 0.3f;
    c.Stroke(x, y, x + std::cos(ang) * r, y + std::sin(ang) * r / kAspect * 0.7f, r * 0.45f,
             r * 0.12f, colour);
  }
  c.FillEllipse(x, y, r * 0.3f, r * 0.3f / kAspect, colour * 1.1f);
  for (int arm = 0; arm < 5; ++arm) {
    float ang = arm * 2 * kPi / 5 + 0.3f;
    for (float t = 0.2f; t < 0.85f; t += 0.16f)
      c.FillEllipse(x + std::cos(ang) * r * t, y + std::sin(ang) * r * t / kAspect * 0.7f, 1.4f,
                    1.0f, colour * 1.45f);
  }
}

void PaintPebbles(Canvas& c, Random& rng) {
  for (int i = 0; i < 90; ++i) {
    float x = rng.Range(0, kW);
    float top = SandTop(x / kW);
    float y = rng.Range(top + 10, kH - 2);
    float r = rng.Range(2.0f, 6.0f) * (0.6f + 0.8f * (y - top) / (kH - top));
    Rgb col = Mix(Hex(0x6A6258), Hex(0xC8BCA8), rng.Uniform());
    c.FillEllipse(x + 1, y + r * 0.3f, r, r / kAspect, Hex(0x403828), 0.35f);  // shadow
    c.FillEllipse(x, y, r, r / kAspect, col);
    c.FillEllipse(x - r * 0.3f, y - r * 0.25f / kAspect, r * 0.4f, r * 0.3f / kAspect, col * 1.3f,
                  0.6f);
  }
}

void PaintMarineSnow(Canvas& c) {
  Random rng(909);
  for (int i = 0; i < 500; ++i) {
    float x = rng.Range(0, kW), y = rng.Range(0, kH * 0.85f);
    float r = rng.Range(0.5f, 1.6f);
    c.FillEllipse(x, y, r, r / kAspect * 1.2f, Hex(0xE8FFFF), rng.Range(0.15f, 0.5f));
  }
  // A few trails of small bubbles rising from the floor.
  for (float sx : {180.0f, 610.0f, 900.0f}) {
    float x = sx;
    for (float y = kH * 0.78f; y > 20; y -= rng.Range(10, 26)) {
      x += rng.Range(-3, 3);
      float r = rng.Range(1.5f, 3.5f);
      c.FillEllipse(x, y, r, r / kAspect, Hex(0xCFF8FF), 0.35f);
      c.FillEllipse(x - r * 0.3f, y - r * 0.25f / kAspect, r * 0.35f, r * 0.35f / kAspect,
                    Hex(0xFFFFFF), 0.6f);
    }
  }
}

}  // namespace

Canvas PaintBackdrop() {
  Canvas c(kW, kH);
  PaintWater(c);
  PaintLightShafts(c, 0.16f, 0.95f);
  PaintDistantReef(c);
  Random rng(2024);
  // Coral heads on the distant ridge, almost lost in the haze.
  for (int i = 0; i < 9; ++i) {
    float x = rng.Range(20, kW - 20);
    float ridge = Ridge(x / kW, 0.80f, 0.22f, 5.0f, 23);
    Rgb tint = i % 3 == 0 ? Hex(0xC06080) : (i % 3 == 1 ? Hex(0xD09050) : Hex(0x9070C0));
    PaintCoralBranch(c, rng, x, ridge + 12, rng.Range(-0.3f, 0.3f), rng.Range(18, 28), 7, 3, tint,
                     0.62f);
  }
  // Far plants behind the sand's edge.
  for (int i = 0; i < 14; ++i)
    PaintPlant(c, rng, rng.Range(0, kW), kH * rng.Range(0.74f, 0.8f), kH * rng.Range(0.15f, 0.3f),
               Hex(0x3C8A5A), 0.45f);
  PaintSand(c);
  PaintPebbles(c, rng);
  PaintRock(c, 140, SandTop(0.14f) + 30, 110, 101, 0.15f);
  PaintRock(c, 835, SandTop(0.82f) + 34, 130, 103, 0.12f);
  PaintRock(c, 470, SandTop(0.46f) + 18, 60, 107, 0.22f);
  PaintSeaFan(c, rng, 880, SandTop(0.86f) + 6, 150, Hex(0x9A3CA8), 0.18f);
  PaintBrainCoral(c, 560, kH * 0.93f, 70, Hex(0xE0A050), 131);
  PaintBrainCoral(c, 300, kH * 0.97f, 48, Hex(0x9CC060), 137);
  PaintCoralBranch(c, rng, 215, SandTop(0.21f) + 40, -0.1f, 52, 14, 4, Hex(0xF0708A), 0.08f);
  PaintCoralBranch(c, rng, 700, SandTop(0.68f) + 50, 0.15f, 46, 13, 4, Hex(0xFF9050), 0.08f);
  PaintCoralBranch(c, rng, 980, kH * 0.96f, -0.25f, 40, 12, 3, Hex(0xF06CD0), 0.05f);
  PaintTubeSponge(c, rng, 400, kH * 0.91f, 120, Hex(0xF0A030));
  PaintTubeSponge(c, rng, 770, kH * 0.87f, 90, Hex(0xB050D0));
  PaintAnemone(c, rng, 120, kH * 0.95f, 46, Hex(0xE86A9A), Hex(0xFFE0F0));
  PaintAnemone(c, rng, 640, kH * 0.985f, 40, Hex(0x50C8B0), Hex(0xE8FFF0));
  PaintStarfish(c, 480, kH * 0.965f, 22, Hex(0xE85A30));
  PaintStarfish(c, 930, kH * 0.93f, 17, Hex(0xF0B030));
  // Near plants in front of everything.
  const float plantsX[] = {40, 95, 360, 420, 640, 760, 1000};
  for (float x : plantsX)
    PaintPlant(c, rng, x, kH * rng.Range(0.93f, 1.0f), kH * rng.Range(0.35f, 0.62f),
               rng.Uniform() < 0.5f ? Hex(0x3FA04A) : Hex(0x6CB83A), 0.06f);
  PaintLightShafts(c, 0.05f, 0.8f);  // the rays fall in front of the reef too
  PaintMarineSnow(c);
  // Pure black is the transparent colour of the sheet: keep every pixel off it, so the
  // whole picture stays opaque over the default black background.
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // A gentle falloff toward the sheet's left and right edges gives the tank depth.
      float edge = std::fabs((x + 0.5f) / kW - 0.5f) * 2.0f;
      Rgb p = c.Get(x, y) * (1.0f - 0.18f * SmoothStep(0.6f, 1.0f, edge));
      c.Set(x, y, {std::max(p.r, 0.0f), std::max(p.g, 0.0f), std::max(p.b, 8.0f / 255.0f)});
    }
  }
  return c;
}

}  // namespace art
