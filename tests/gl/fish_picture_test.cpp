// A picture of all ten species seen from the side, lit as the scene lights them, with
// banded test skins painted in the skin layout's regions; saved as a test artefact.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "fish/fish.h"
#include "fish/skin_layout.h"
#include "offscreen_gl.h"
#include "resting_fish.h"
#include "scene/scene_gl.h"

namespace {

constexpr int kWidth = 1000, kHeight = 400;
constexpr int kSkin = 128;

struct Rgb {
  std::uint8_t r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float f) {
  auto m = [f](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(x + (y - x) * f);
  };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

bool In(float u, float v, float u0, float u1, float v0, float v1) {
  return u >= u0 - 0.01f && u <= u1 + 0.01f && v >= v0 - 0.01f && v <= v1 + 0.01f;
}

// A skin for species j: a pale belly shading into a species colour on the back with two
// darker bands across the body, lighter fins with stripes, and a white eye with a black
// pupil.
std::vector<std::uint8_t> MakeSkin(int j) {
  const Rgb hues[10] = {{230, 120, 20}, {40, 110, 230}, {220, 40, 60},   {240, 210, 30},
                        {40, 180, 90},  {150, 60, 200}, {250, 150, 170}, {30, 190, 200},
                        {140, 100, 60}, {120, 130, 140}};
  const Rgb hue = hues[j], pale = {245, 240, 225}, white = {255, 255, 255}, black = {10, 10, 10};
  std::vector<std::uint8_t> px(kSkin * kSkin * 3);
  for (int row = 0; row < kSkin; ++row) {
    for (int col = 0; col < kSkin; ++col) {
      const float u = (col + 0.5f) / kSkin, v = (row + 0.5f) / kSkin;
      Rgb c = Mix(hue, white, 0.5f);  // fins by default
      const float du = u - skin::kEyeU, dv = v - skin::kEyeV;
      const float r = std::sqrt(du * du + dv * dv);
      if (r < skin::kEyeOuterR + 0.01f) {
        c = r < skin::kEyeInnerR * 0.8f ? black : white;
      } else if (v <= skin::kBackV + 0.01f) {
        const float f = (v - skin::kBellyV) / (skin::kBackV - skin::kBellyV);
        c = Mix(pale, hue, std::clamp(f * 1.3f, 0.0f, 1.0f));
        const float band = std::fmod(u * 6 + j * 0.1f, 1.0f);
        if (u > 0.3f && band < 0.18f) c = Mix(c, black, 0.45f);
        if (u < 0.24f) c = Mix(c, white, 0.2f);  // the head a little lighter
      } else if (In(u, v, skin::kDorsalU0, skin::kDorsalU1, skin::kDorsalBaseV,
                    skin::kDorsalEdgeV) ||
                 In(u, v, skin::kTailBodyU, skin::kTailEdgeU, skin::kTailLowV, skin::kTailHighV)) {
        const bool stripe = std::fmod(v * 20, 1.0f) < 0.3f;
        c = stripe ? Mix(hue, black, 0.3f) : Mix(hue, white, 0.35f);
      }
      std::uint8_t* p = &px[(row * kSkin + col) * 3];
      p[0] = c.r, p[1] = c.g, p[2] = c.b;
    }
  }
  return px;
}

// The view and the light of the aquarium's frames, from the scene's own set-up, at light level
// 40 (60 per cent), over a dark blue clear that tells the fish from the background.
constexpr int kLightLevel = 40;
void SetUpSceneView() {
  SetUpSceneGl();
  glClearColor(0.05f, 0.1f, 0.2f, 1);
  SetUpFrameView(kWidth, kHeight);
  SetLightLevel(kLightLevel);
}

struct Textures {
  GLuint names[10];
  Textures() {
    glGenTextures(10, names);
    for (int j = 0; j < 10; ++j) {
      std::vector<std::uint8_t> px = MakeSkin(j);
      glBindTexture(GL_TEXTURE_2D, names[j]);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kSkin, kSkin, 0, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    }
  }
};

// What one species looks like in the picture: its fish pixels, in its own cell, relative
// to the bounding box, and their mean colour.
struct Cell {
  int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1, pixels = 0;
  double rgb[3] = {0, 0, 0};
  std::vector<std::uint8_t> mask;  // (x1 - x0 + 1) x (y1 - y0 + 1)
};

bool IsBackground(const std::array<std::uint8_t, 4>& p) {
  return p[0] == 13 && p[1] == 26 && p[2] == 51;
}

// Draws one resting fish of each species in a 5 x 2 grid at z = -35.
std::array<Cell, 10> DrawTenSpecies(OffscreenGl& gl, const Textures& tex, float heading) {
  SetUpSceneView();
  for (int j = 0; j < 10; ++j) {
    CFish f = RestingFish(7, heading);
    glPushMatrix();
    glTranslatef(-22.4f + 11.2f * (j % 5), j < 5 ? 4.5f : -6.0f, -35);
    glBindTexture(GL_TEXTURE_2D, tex.names[j]);
    f.Render(j);
    glPopMatrix();
  }
  std::array<Cell, 10> cells;
  auto cellOf = [](int px, int py) { return px / (kWidth / 5) + (py >= kHeight / 2 ? 0 : 5); };
  for (int py = 0; py < kHeight; ++py) {
    for (int px = 0; px < kWidth; ++px) {
      auto p = gl.Pixel(px, py);
      if (IsBackground(p)) continue;
      Cell& c = cells[cellOf(px, py)];
      c.x0 = std::min(c.x0, px), c.x1 = std::max(c.x1, px);
      c.y0 = std::min(c.y0, py), c.y1 = std::max(c.y1, py);
      ++c.pixels;
      for (int k = 0; k < 3; ++k) c.rgb[k] += p[k];
    }
  }
  for (Cell& c : cells) {
    if (c.pixels == 0) continue;
    for (double& v : c.rgb) v /= c.pixels;
    const int w = c.x1 - c.x0 + 1, h = c.y1 - c.y0 + 1;
    c.mask.assign(static_cast<std::size_t>(w) * h, 0);
    for (int py = c.y0; py <= c.y1; ++py)
      for (int px = c.x0; px <= c.x1; ++px)
        c.mask[(py - c.y0) * w + (px - c.x0)] = !IsBackground(gl.Pixel(px, py));
  }
  return cells;
}

class FishPicture : public ::testing::Test {
 protected:
  OffscreenGl gl{kWidth, kHeight};
};

TEST_F(FishPicture, TenSpeciesFromTheSideAreFishShapedAndDistinct) {
  ASSERT_TRUE(gl.ok());
  Textures tex;
  for (float heading : {0.0f, 180.0f}) {
    SCOPED_TRACE(testing::Message() << "heading " << heading);
    std::array<Cell, 10> cells = DrawTenSpecies(gl, tex, heading);
    gl.SavePng(heading == 0 ? "fish_species_left" : "fish_species_right");
    for (int j = 0; j < 10; ++j) {
      const Cell& c = cells[j];
      SCOPED_TRACE(testing::Message() << "species " << j);
      ASSERT_GT(c.pixels, 2000);
      const int w = c.x1 - c.x0 + 1, h = c.y1 - c.y0 + 1;
      // A whole fish (size 7) in its cell, longer than high, filling a fair part of its box.
      EXPECT_GT(w, 120);
      EXPECT_LT(w, kWidth / 5);
      EXPECT_GT(w, 1.6 * h);
      EXPECT_GT(c.pixels, w * h / 4);
      // The body fills the middle of the box: no hole where the flank should be.
      EXPECT_TRUE(c.mask[(h / 2) * w + w / 2]);
      for (int k = 0; k < j; ++k) {
        const Cell& o = cells[k];
        const double colourGap =
            std::max({std::abs(c.rgb[0] - o.rgb[0]), std::abs(c.rgb[1] - o.rgb[1]),
                      std::abs(c.rgb[2] - o.rgb[2])});
        EXPECT_GT(colourGap, 8) << "species " << j << " and " << k << " look alike";
      }
    }
  }
}

// Each species alone at the same spot of the view: only the dorsal-fin profile shapes
// the outline, so species j and j + 6 match exactly and the six profiles all differ.
TEST_F(FishPicture, OutlinesDifferExactlyByDorsalProfile) {
  ASSERT_TRUE(gl.ok());
  Textures tex;
  std::vector<std::vector<std::uint8_t>> outline(10);
  for (int j = 0; j < 10; ++j) {
    SetUpSceneView();
    CFish f = RestingFish(8, 0);
    glPushMatrix();
    glTranslatef(0, 0, -20);
    glBindTexture(GL_TEXTURE_2D, tex.names[j]);
    f.Render(j);
    glPopMatrix();
    outline[j].resize(static_cast<std::size_t>(kWidth) * kHeight);
    for (int py = 0; py < kHeight; ++py)
      for (int px = 0; px < kWidth; ++px)
        outline[j][py * kWidth + px] = !IsBackground(gl.Pixel(px, py));
  }
  for (int j = 0; j < 10; ++j) {
    for (int k = 0; k < j; ++k) {
      int diff = 0;
      for (std::size_t q = 0; q < outline[j].size(); ++q) diff += outline[j][q] != outline[k][q];
      if (k + 6 == j)
        EXPECT_EQ(diff, 0) << "species " << j << " and " << k;
      else
        EXPECT_GT(diff, 200) << "species " << j << " and " << k;
    }
  }
}

// Where the fish pixels of a picture lie, and how tall the silhouette is a tenth of its length
// in from either end (the nose end is thin, the tail end carries the tail fin) and at what
// height the middle of it is there.
struct Silhouette {
  int x0 = kWidth, x1 = -1, y0 = kHeight, y1 = -1, pixels = 0;
  double cx = 0, cy = 0;
  int leftEnd = 0, rightEnd = 0;
  double leftMiddle = 0, rightMiddle = 0;
};

Silhouette Measure(OffscreenGl& gl) {
  Silhouette s;
  for (int py = 0; py < kHeight; ++py) {
    for (int px = 0; px < kWidth; ++px) {
      if (IsBackground(gl.Pixel(px, py))) continue;
      s.x0 = std::min(s.x0, px), s.x1 = std::max(s.x1, px);
      s.y0 = std::min(s.y0, py), s.y1 = std::max(s.y1, py);
      ++s.pixels;
      s.cx += px, s.cy += py;
    }
  }
  if (s.pixels == 0) return s;
  s.cx /= s.pixels, s.cy /= s.pixels;
  auto column = [&gl](int px, int* height, double* middle) {
    int lo = kHeight, hi = -1;
    for (int py = 0; py < kHeight; ++py) {
      if (!IsBackground(gl.Pixel(px, py))) lo = std::min(lo, py), hi = std::max(hi, py);
    }
    *height = hi < lo ? 0 : hi - lo + 1;
    *middle = 0.5 * (lo + hi);
  };
  const int tenth = (s.x1 - s.x0) / 10;
  column(s.x0 + tenth, &s.leftEnd, &s.leftMiddle);
  column(s.x1 - tenth, &s.rightEnd, &s.rightMiddle);
  return s;
}

struct Pose {
  int species;
  float heading, pitch, x, y;
  bool open;
};

void DrawPose(const Textures& tex, const Pose& p) {
  CFish f = RestingFish(8, p.heading);
  f.m_fPitch = f.m_fTargetPitch = p.pitch;
  f.m_bMouthClosed = !p.open;
  glPushMatrix();
  glTranslatef(p.x, p.y, -17);
  glBindTexture(GL_TEXTURE_2D, tex.names[p.species]);
  f.Render(p.species);
  glPopMatrix();
}

// A closer look for the eye, saved as a picture: species 0 from the side, mouth open;
// species 3 turned the other way; a fish turning toward the viewer; a fish climbing away.
// Each pose, drawn alone, must show a fish in its own quarter of the view, the side views
// with their noses where their headings point, and the climbing pitch must lift the nose.
TEST_F(FishPicture, CloseUpPosesFaceAndClimbTheWayTheyShould) {
  ASSERT_TRUE(gl.ok());
  Textures tex;
  const Pose poses[] = {{0, 0, 0, -5.5f, 1.6f, true},
                        {3, 180, 0, 5.5f, 1.6f, false},
                        {5, 60, 0, -5.5f, -2.2f, true},
                        {8, 250, 25, 5.5f, -2.2f, false}};
  Silhouette alone[4];
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(testing::Message() << "pose " << i);
    SetUpSceneView();
    DrawPose(tex, poses[i]);
    alone[i] = Measure(gl);
    const Silhouette& s = alone[i];
    ASSERT_GT(s.pixels, 5000);
    EXPECT_EQ(s.cx < kWidth / 2, poses[i].x < 0);
    EXPECT_EQ(s.cy < kHeight / 2, poses[i].y < 0);
  }
  // Heading 0 points the nose toward -x, heading 180 toward +x: the thin end is there.
  EXPECT_LT(2 * alone[0].leftEnd, alone[0].rightEnd);
  EXPECT_LT(2 * alone[1].rightEnd, alone[1].leftEnd);
  // The climbing pose's pitch seen from the side lifts the nose (at the left for heading 0)
  // above the tail; the same pitch downward lowers it.
  for (const float pitch : {poses[3].pitch, -poses[3].pitch}) {
    SCOPED_TRACE(testing::Message() << "pitch " << pitch);
    SetUpSceneView();
    DrawPose(tex, {poses[3].species, 0, pitch, 0, 0, false});
    const Silhouette side = Measure(gl);
    EXPECT_EQ(side.leftMiddle > side.rightMiddle + 20, pitch > 0);
    EXPECT_EQ(side.leftMiddle < side.rightMiddle - 20, pitch < 0);
  }

  SetUpSceneView();
  for (const Pose& p : poses) DrawPose(tex, p);
  gl.SavePng("fish_closeup");
}

}  // namespace
