// Fish skins and the species picture. Every skin is painted per texel from the region the
// texel belongs to (body, dorsal, tail, pectoral, lower fins, eye), with each region
// filled well past its edges so texture filtering never pulls in a neighbour's colour.
#include "fish_art.h"

#include <algorithm>

#include "fish/dorsal_profile.h"
#include "fish/skin_layout.h"

namespace art {
namespace {

enum class Fin { kDorsal, kTail, kPectoral, kLower };

struct Spot {
  float u, bv, r;
};

// Colours a species is built from; the markings are drawn in code per species.
struct Species {
  Rgb belly, flank, back;  // countershading from belly midline to back midline
  Rgb fin, finEdge;        // fin membrane and its outer rim
  Rgb iris;
  float finTranslucency;  // how much the membrane lets the neutral water tone through
};

const Species kSpecies[kSpeciesCount] = {
    // 0 banded orange reef fish
    {Hex(0xFFA64D), Hex(0xF76B12), Hex(0xE2560A), Hex(0xF77A1C), Hex(0x141414), Hex(0xFF7A20),
     0.0f},
    // 1 royal blue tang, yellow tail
    {Hex(0x6FA4FF), Hex(0x2160E8), Hex(0x1848C0), Hex(0x2A5EE0), Hex(0x0A0E30), Hex(0x1A1A1A),
     0.0f},
    // 2 lemon yellow tang
    {Hex(0xFFF06A), Hex(0xFFDD10), Hex(0xF2C600), Hex(0xFFD60A), Hex(0xE8B800), Hex(0x202020),
     0.0f},
    // 3 silver angelfish with black bars
    {Hex(0xF4F4F0), Hex(0xD9DEE2), Hex(0xB8B49C), Hex(0xD8DCDC), Hex(0x202428), Hex(0xD02020),
     0.35f},
    // 4 neon tetra
    {Hex(0xE8ECEE), Hex(0x6A7A70), Hex(0x34443A), Hex(0xB8C8C0), Hex(0xE6F0F0), Hex(0xC0C8D0),
     0.55f},
    // 5 goldfish
    {Hex(0xFFD98A), Hex(0xFF9A1E), Hex(0xE65A12), Hex(0xFFB050), Hex(0xFFE0B0), Hex(0x101010),
     0.35f},
    // 6 purple and yellow gramma
    {Hex(0xC050E0), Hex(0xA030C8), Hex(0x8020B0), Hex(0xA838D0), Hex(0xFFD030), Hex(0xFFD040),
     0.0f},
    // 7 crimson fighting fish
    {Hex(0xD03040), Hex(0xB0101E), Hex(0x800818), Hex(0xA8101C), Hex(0x4070FF), Hex(0x202020),
     0.1f},
    // 8 spotted sand fish
    {Hex(0xF8F0DC), Hex(0xE0C48A), Hex(0xA68250), Hex(0xE6D2A4), Hex(0x8A6A3E), Hex(0xE0A030),
     0.3f},
    // 9 striped silver-gold danio
    {Hex(0xF8F8F0), Hex(0xE8DCA8), Hex(0xA8A060), Hex(0xEAE6CC), Hex(0x2A3C98), Hex(0xE0D8B0),
     0.45f},
};

const Rgb kNeutralFin = Hex(0xC8CCC4);
const Rgb kInk = Hex(0x141414);

// Body coordinates: u along the fish (snout 0.01, gill 0.24, tail 0.99), bv from belly
// midline (0) over the flank (0.5) to the back midline (1).
float BodyV(float v) { return (v - skin::kBellyV) / (skin::kBackV - skin::kBellyV); }

Rgb Countershade(const Species& s, float bv) {
  if (bv < 0.5f) return Mix(s.belly, s.flank, SmoothStep(0.05f, 0.5f, bv));
  return Mix(s.flank, s.back, SmoothStep(0.5f, 0.98f, bv));
}

// Overlapping scale rows: a soft darkening toward each scale's rear edge and a sheen at its
// centre. Returns (shade, sheen).
void Scales(float u, float bv, float size, float* shade, float* sheen) {
  float row = bv * 10.0f / size;
  int r = static_cast<int>(std::floor(row));
  float su = u * 46.0f / size + (r % 2) * 0.5f;
  float fu = Fract(su), fv = Fract(row);
  float d = std::sqrt((fu - 0.35f) * (fu - 0.35f) + (fv - 0.5f) * (fv - 0.5f) * 0.7f);
  *shade = 1.0f - 0.10f * SmoothStep(0.25f, 0.55f, d);
  *sheen = 1.0f - SmoothStep(0.0f, 0.35f, d);
}

// A vertical band across the body at u = centre, half-width w, with an ink rim.
float Band(float u, float centre, float w) {
  return 1.0f - SmoothStep(w - 0.004f, w + 0.004f, std::fabs(u - centre));
}

std::vector<Spot> MakeSpots(std::uint64_t seed, int count, float u0, float u1, float r0, float r1) {
  Random rng(seed);
  std::vector<Spot> spots;
  for (int i = 0; i < count; ++i)
    spots.push_back({rng.Range(u0, u1), rng.Range(0.05f, 0.98f), rng.Range(r0, r1)});
  return spots;
}

const std::vector<Spot>& LeopardSpots() {
  static const std::vector<Spot> spots = MakeSpots(8008, 70, 0.02f, 1.0f, 0.012f, 0.026f);
  return spots;
}

float SpotCover(const std::vector<Spot>& spots, float u, float bv, float vScale) {
  float cover = 0;
  for (const Spot& s : spots) {
    float du = u - s.u, dv = (bv - s.bv) * vScale;
    float d = std::sqrt(du * du + dv * dv);
    cover = std::max(cover, 1.0f - SmoothStep(s.r - 0.003f, s.r + 0.003f, d));
  }
  return cover;
}

Rgb BodyColour(int species, float u, float bv) {
  const Species& s = kSpecies[species];
  Rgb c = Countershade(s, bv);
  float shade = 1, sheen = 0;
  Scales(u, bv, species == 5 ? 1.4f : 1.0f, &shade, &sheen);
  switch (species) {
    case 0: {  // three white bands with ink rims: behind the eye, mid body, tail base
      const float centres[3] = {0.30f, 0.56f, 0.88f}, widths[3] = {0.040f, 0.048f, 0.022f};
      for (int i = 0; i < 3; ++i) {
        float w = widths[i] * (1.0f + 0.25f * std::sin(bv * kPi));
        float wobble = 0.01f * std::sin(bv * 7.0f + i);
        c = Mix(c, kInk, Band(u + wobble, centres[i], w + 0.012f));
        c = Mix(c, Hex(0xFAFAF6), Band(u + wobble, centres[i], w));
      }
      break;
    }
    case 1: {  // black sweep along the upper flank with a blue window inside
      float t = (u - 0.30f) / 0.58f;
      if (t > 0 && t < 1) {
        float centre = 0.80f - 0.26f * t;
        float half = 0.20f * std::sin(kPi * std::pow(t, 0.7f)) + 0.02f;
        float cover = 1.0f - SmoothStep(half - 0.02f, half + 0.02f, std::fabs(bv - centre));
        float hu = (u - 0.50f) / 0.10f, hv = (bv - 0.68f) / 0.09f;
        cover *= SmoothStep(0.8f, 1.1f, std::sqrt(hu * hu + hv * hv));
        c = Mix(c, Hex(0x0C1020), cover);
      }
      if (u < 0.22f) c = Mix(c, Hex(0x1838A0), 0.5f);
      break;
    }
    case 2:  // a white spine mark at the tail base
      c = Mix(c, Hex(0xFFFFFF),
              Band(u, 0.935f, 0.012f) * (1.0f - SmoothStep(0.1f, 0.2f, std::fabs(bv - 0.5f))));
      sheen *= 0.6f;
      break;
    case 3: {  // four black bars, the first through the eye
      const float centres[4] = {0.23f, 0.42f, 0.62f, 0.84f},
                  widths[4] = {0.028f, 0.035f, 0.030f, 0.022f};
      for (int i = 0; i < 4; ++i)
        c = Mix(c, Hex(0x1A1C20), 0.92f * Band(u + 0.02f * (bv - 0.5f), centres[i], widths[i]));
      break;
    }
    case 4: {  // neon stripe over a red rear belly
      float stripe = 1.0f - SmoothStep(0.06f, 0.09f, std::fabs(bv - 0.64f));
      stripe *= SmoothStep(0.20f, 0.28f, u) * (1.0f - SmoothStep(0.90f, 0.96f, u));
      float red = SmoothStep(0.46f, 0.58f, u) * (1.0f - SmoothStep(0.50f, 0.56f, bv)) *
                  SmoothStep(0.04f, 0.14f, bv);
      c = Mix(c, Hex(0xE81E30), red);
      c = Mix(c, Mix(Hex(0x20F0FF), Hex(0x2080FF), SmoothStep(0.3f, 0.9f, u)), stripe);
      break;
    }
    case 5:  // goldfish: strong, shiny scales
      c = c * (1.0f - 0.08f * (1.0f - shade) * 10.0f * 0.1f);
      c = Mix(c, Hex(0xFFE8A0), 0.25f * sheen);
      break;
    case 6: {  // purple front fading through a speckled seam into a yellow rear
      float seam =
          0.56f + 0.03f * std::sin(bv * 9.0f) + 0.03f * (Fbm(u * 40, bv * 12, 2, 66) - 0.5f);
      float t = SmoothStep(seam - 0.04f, seam + 0.04f, u);
      c = Mix(c, Mix(Hex(0xFFE060), Hex(0xFFB000), bv), t);
      float line = 1.0f - SmoothStep(0.02f, 0.035f, std::fabs(bv - 0.66f));
      c = Mix(c, Hex(0xFFD040), line * (1.0f - SmoothStep(0.18f, 0.26f, u)));
      break;
    }
    case 7:  // blue iridescence on every scale of the crimson body
      c = Mix(c, Hex(0x3A5CE0), 0.45f * sheen * SmoothStep(0.15f, 0.35f, u));
      break;
    case 8:
      c = Mix(c, Hex(0x4A2C16), 0.9f * SpotCover(LeopardSpots(), u, bv, 0.45f));
      break;
    case 9: {  // four dark blue stripes along the body with golden lines between
      float stripes = 0;
      const float rows[4] = {0.24f, 0.42f, 0.60f, 0.78f};
      for (float r : rows)
        stripes = std::max(stripes, 1.0f - SmoothStep(0.035f, 0.05f, std::fabs(bv - r)));
      stripes *= SmoothStep(0.20f, 0.28f, u);
      c = Mix(c, Hex(0x2434A0), stripes);
      break;
    }
  }
  c = c * shade;
  if (species != 5) c = c + Rgb{1, 1, 1} * (0.06f * sheen);
  // Gill cover edge and a darker lip give the head its shape.
  float gill =
      1.0f - SmoothStep(0.006f, 0.014f, std::fabs(u - 0.245f + 0.02f * (bv - 0.5f) * (bv - 0.5f)));
  c = c * (1.0f - 0.22f * gill);
  c = c * (1.0f - 0.35f * (1.0f - SmoothStep(0.01f, 0.06f, u)));
  return c;
}

// Fin coordinates: fu along the fin (front to back, or root to trailing edge for the tail),
// fv across it (base to outer edge, or lower tip to upper tip for the tail).
Rgb FinColour(int species, Fin fin, float fu, float fv) {
  const Species& s = kSpecies[species];
  // Rays run from the base outward: across fu for the dorsal and lower fins, spreading from
  // the root for the tail and pectorals.
  float rayCoord = fin == Fin::kTail ? (fv - 0.5f) / (0.35f + 0.65f * fu) * 0.5f + 0.5f : fu;
  float rays =
      std::pow(std::fabs(std::sin(rayCoord * kPi * (fin == Fin::kTail ? 13.0f : 9.0f))), 6.0f);
  float edge = fin == Fin::kTail ? fu : fv;  // distance toward the outer rim, 0..1
  Rgb c = Mix(s.fin, kNeutralFin, s.finTranslucency * (0.4f + 0.6f * edge));
  c = c * (1.0f - 0.16f * rays);
  switch (species) {
    case 0:
      c = Mix(c, s.finEdge, SmoothStep(0.70f, 0.78f, edge));
      c = Mix(c, Hex(0xFFFFFF), 1.0f - SmoothStep(0.02f, 0.05f, std::fabs(edge - 0.93f)));
      break;
    case 1:
      if (fin == Fin::kTail || fin == Fin::kPectoral) {
        c = Mix(Hex(0xFFD21E), Hex(0xFFB800), fu) * (1.0f - 0.1f * rays);
        if (fin == Fin::kTail)
          c = Mix(c, kInk,
                  SmoothStep(0.12f, 0.04f, std::min(fv, 1.0f - fv)) * SmoothStep(0.2f, 0.5f, fu));
      } else {
        c = Mix(c, Hex(0x0A0A18), SmoothStep(0.6f, 0.75f, edge) * 0.9f);
        c = Mix(c, Hex(0x60A0FF), 1.0f - SmoothStep(0.02f, 0.05f, std::fabs(edge - 0.92f)));
      }
      break;
    case 2:
      c = Mix(c, s.finEdge, SmoothStep(0.75f, 0.95f, edge) * 0.5f);
      break;
    case 3: {  // the body's bars carry on into the long fins as dark streaks
      float bars =
          fin == Fin::kTail
              ? std::pow(std::fabs(std::sin(fv * kPi * 4.0f)), 8.0f) * 0.6f
              : 1.0f - SmoothStep(0.05f, 0.10f, std::fabs(Fract(fu * 2.0f + 0.15f) - 0.5f));
      c = Mix(c, s.finEdge, 0.75f * bars);
      c = Mix(c, s.finEdge, SmoothStep(0.8f, 0.95f, edge) * 0.6f);
      break;
    }
    case 4:
      if (fin == Fin::kLower) c = Mix(c, Hex(0xF4FAFA), SmoothStep(0.75f, 0.95f, edge));
      if (fin == Fin::kTail) c = Mix(c, Hex(0xE04040), 0.6f * (1.0f - SmoothStep(0.0f, 0.3f, fu)));
      break;
    case 5:
      c = Mix(c, Hex(0xFF8A20), 0.6f * (1.0f - SmoothStep(0.0f, 0.6f, edge)));
      c = Mix(c, s.finEdge, SmoothStep(0.6f, 1.0f, edge) * 0.7f);
      break;
    case 6:
      if (fin == Fin::kTail) {
        c = Mix(Hex(0xFFD040), Hex(0xFFB000), fu) * (1.0f - 0.1f * rays);
      } else if (fin == Fin::kDorsal) {
        c = Mix(c, s.finEdge, SmoothStep(0.45f, 0.65f, fu));
        float spot = std::sqrt((fu - 0.12f) * (fu - 0.12f) + (fv - 0.55f) * (fv - 0.55f) * 0.6f);
        c = Mix(c, kInk, 1.0f - SmoothStep(0.08f, 0.11f, spot));
      }
      break;
    case 7:
      c = Mix(c, Hex(0xFF3040), 0.5f * SmoothStep(0.5f, 1.0f, edge));
      c = Mix(c, s.finEdge, 0.55f * rays * SmoothStep(0.2f, 0.8f, edge));
      break;
    case 8:
      c = Mix(c, s.finEdge, 0.8f * SpotCover(LeopardSpots(), fu * 0.5f, fv, 0.3f) * 0.7f);
      break;
    case 9:
      if (fin == Fin::kTail) {
        float lines = 1.0f - SmoothStep(0.03f, 0.05f, std::fabs(Fract(fv * 4.0f) - 0.5f));
        c = Mix(c, s.finEdge, 0.8f * lines * (1.0f - SmoothStep(0.6f, 0.9f, fu)));
      } else if (fin == Fin::kLower) {
        c = Mix(c, s.finEdge, 1.0f - SmoothStep(0.06f, 0.1f, std::fabs(fv - 0.5f)));
      }
      break;
  }
  return c;
}

// The eye disc: pupil with a highlight, coloured iris, dark rim, then the head's colour.
Rgb EyeColour(int species, float du, float dv) {
  float r = std::sqrt(du * du + dv * dv);
  Rgb head = BodyColour(species, 0.20f, 0.62f);
  Rgb iris =
      Mix(kSpecies[species].iris, kSpecies[species].iris * 0.55f, SmoothStep(0.012f, 0.028f, r));
  Rgb c = Mix(Hex(0x060606), iris, SmoothStep(0.010f, 0.013f, r));
  c = Mix(c, Hex(0x101010), SmoothStep(0.027f, 0.030f, r));
  c = Mix(c, head, SmoothStep(0.036f, 0.040f, r));
  float hx = du + 0.005f, hy = dv - 0.005f;
  c = Mix(c, Hex(0xFFFFFF), 1.0f - SmoothStep(0.0025f, 0.0045f, std::sqrt(hx * hx + hy * hy)));
  return c;
}

Rgb SkinTexel(int species, float u, float v) {
  const float m = 0.025f;  // how far each region is painted past its edges
  float eu = u - skin::kEyeU, ev = v - skin::kEyeV;
  if (std::sqrt(eu * eu + ev * ev) < skin::kEyeOuterR + m) return EyeColour(species, eu, ev);
  // Body below the back midline, plus a thin margin above it.
  float bodyTop = (skin::kBackV + skin::kTailLowV) * 0.5f;
  if (v <= bodyTop) return BodyColour(species, Clamp01(u), std::min(BodyV(v), 1.0f));
  // Tail and dorsal meet halfway between their u ranges.
  float split = (skin::kDorsalU1 + skin::kTailBodyU) * 0.5f;
  if (u >= split && v <= skin::kTailHighV + m)
    return FinColour(species, Fin::kTail,
                     Clamp01((u - skin::kTailBodyU) / (skin::kTailEdgeU - skin::kTailBodyU)),
                     Clamp01((v - skin::kTailLowV) / (skin::kTailHighV - skin::kTailLowV)));
  if (u >= skin::kDorsalU0 - m && u < split && v <= skin::kDorsalEdgeV + m)
    return FinColour(species, Fin::kDorsal,
                     Clamp01((u - skin::kDorsalU0) / (skin::kDorsalU1 - skin::kDorsalU0)),
                     Clamp01((v - skin::kDorsalBaseV) / (skin::kDorsalEdgeV - skin::kDorsalBaseV)));
  if (u >= skin::kPectoralU0 - m && u <= skin::kPectoralU1 + m && v >= skin::kPectoralRootV - m)
    return FinColour(
        species, Fin::kPectoral,
        Clamp01((u - skin::kPectoralU0) / (skin::kPectoralU1 - skin::kPectoralU0)),
        Clamp01((v - skin::kPectoralRootV) / (skin::kPectoralTipV - skin::kPectoralRootV)));
  if (u >= skin::kLowerFinU0 - m && u <= skin::kLowerFinU1 + m && v >= skin::kLowerFinRootV - m &&
      v <= skin::kLowerFinEdgeV + m)
    return FinColour(
        species, Fin::kLower,
        Clamp01((u - skin::kLowerFinU0) / (skin::kLowerFinU1 - skin::kLowerFinU0)),
        Clamp01((v - skin::kLowerFinRootV) / (skin::kLowerFinEdgeV - skin::kLowerFinRootV)));
  return Mix(kNeutralFin, kSpecies[species].fin, 0.3f);
}

// ---- the species picture ----

// Side-view outline after the mesh's body profile, with a fuller, rounder head than the
// mesh's pointed jaws: model x along the fish (nose toward -x), z up.
const float kProfileX[13] = {-0.45f, -0.39f, -0.285f, -0.236f, -0.200f, -0.140f, -0.056f,
                             0.028f, 0.113f, 0.209f,  0.281f,  0.341f,  0.399f};
const float kProfileBelly[13] = {-0.022f, -0.046f, -0.064f, -0.072f, -0.076f, -0.085f, -0.088f,
                                 -0.088f, -0.088f, -0.054f, -0.031f, -0.026f, -0.019f};
const float kProfileBack[13] = {-0.004f, 0.030f, 0.056f, 0.078f, 0.098f, 0.096f, 0.082f,
                                0.067f,  0.055f, 0.037f, 0.025f, 0.016f, 0.012f};

// The picture's fish are drawn a little deeper-bodied than the mesh, which reads better at
// 80 pixels long.
constexpr float kPictureFullness = 1.35f;

float Profile(const float* table, float x) {
  if (x <= kProfileX[0]) return table[0] * kPictureFullness;
  for (int i = 1; i < 13; ++i) {
    if (x <= kProfileX[i]) {
      float t = SmoothStep(kProfileX[i - 1], kProfileX[i], x);
      return (table[i - 1] + (table[i] - table[i - 1]) * t) * kPictureFullness;
    }
  }
  return table[12] * kPictureFullness;
}

// The dorsal fin's upper edge at model x, following the fin's construction: seven points
// from x = -0.212 to 0.102 stretched by 1.3 and moved back by 0.05, edge at 0.7 (back + h).
bool DorsalTop(int species, float x, float* top) {
  float x0 = -0.212f * 1.3f + 0.05f, x1 = 0.102f * 1.3f + 0.05f;
  if (x < x0 || x > x1) return false;
  float f = (x - x0) / (x1 - x0) * 6.0f;
  int i = std::min(static_cast<int>(f), 5);
  float h = kDorsalProfile[species][i] +
            (kDorsalProfile[species][i + 1] - kDorsalProfile[species][i]) * (f - i);
  float X = -0.212f + (f / 6.0f) * 0.314f;
  *top = 0.7f * (Profile(kProfileBack, X) + h);
  return true;
}

Rgb SampleSkin(const Canvas& skin, float u, float v) {
  return skin.Sample(Clamp01(u) * kSkinSize, (1.0f - Clamp01(v)) * kSkinSize);
}

// Colour and coverage of model point (x, z) of the species' side view; coverage 0 = water.
float FishPoint(int species, const Canvas& skin, float x, float z, Rgb* out) {
  float cover = 0;
  Rgb c{0, 0, 0};
  auto layer = [&](Rgb colour, float a) {
    c = Mix(c, colour, a);
    cover = cover + (1 - cover) * a;
  };
  float bodyU = 0.555f + x * 1.0965f;
  // Tail fin, forked.
  if (x > 0.33f && x <= 0.5f) {
    float f = (x - 0.33f) / 0.17f;
    float hi = 0.018f + (0.148f - 0.018f) * std::pow(f, 0.85f);
    float lo = -0.034f + (-0.185f + 0.034f) * std::pow(f, 0.85f);
    float mid = (hi + lo) * 0.5f;
    float notch = 0.075f * std::max(0.0f, 1.0f - std::fabs(z - mid) / 0.09f);
    if (z >= lo && z <= hi && x < 0.5f - notch)
      layer(
          SampleSkin(skin, skin::kTailBodyU + f * (skin::kTailEdgeU - skin::kTailBodyU),
                     skin::kTailLowV + (z - lo) / (hi - lo) * (skin::kTailHighV - skin::kTailLowV)),
          0.92f);
  }
  float back = Profile(kProfileBack, x), belly = Profile(kProfileBelly, x);
  float top;
  if (DorsalTop(species, x, &top) && z > back - 0.01f && z < top && top > back) {
    float fu = (x + 0.226f) / 0.409f;
    layer(
        SampleSkin(skin, skin::kDorsalU0 + fu * (skin::kDorsalU1 - skin::kDorsalU0),
                   skin::kBackV + (z - back) / (top - back) * (skin::kDorsalEdgeV - skin::kBackV)),
        0.9f);
  }
  if (x > 0.233f && x < 0.303f && z > back - 0.01f &&
      z < back + 0.03f * std::sin(kPi * (x - 0.233f) / 0.07f))
    layer(SampleSkin(skin, skin::kDorsalU1, (skin::kBackV + skin::kDorsalEdgeV) * 0.5f), 0.85f);
  if (x > 0.075f && x < 0.18f) {  // anal fin
    float f = (x - 0.075f) / 0.105f;
    float outer = -0.151f + 0.06f * f;
    if (z < belly + 0.01f && z > outer)
      layer(SampleSkin(skin, skin::kLowerFinU0 + f * (skin::kLowerFinU1 - skin::kLowerFinU0),
                       skin::kLowerFinRootV + (belly - z) / (belly - outer) *
                                                  (skin::kLowerFinEdgeV - skin::kLowerFinRootV)),
            0.88f);
  }
  if (x > -0.45f && x < 0.399f + 0.01f && z > belly && z < back) {
    // A round cross-section: the visible half runs from belly to back midline.
    float h = (z - belly) / (back - belly);
    float theta = std::acos(std::clamp(1.0f - 2.0f * h, -1.0f, 1.0f));
    float bv = theta / kPi;
    float shade = 0.72f + 0.38f * std::sin(theta) + 0.08f * (bv - 0.5f);
    Rgb body = SampleSkin(skin, bodyU, skin::kBellyV + bv * (skin::kBackV - skin::kBellyV)) * shade;
    layer(body, 1.0f);
    // Eye on the head.
    float ex = x + 0.30f, ez = z - (belly + back) * 0.5f - 0.012f;
    float er = std::sqrt(ex * ex + ez * ez);
    if (er < 0.024f) {
      float k = 0.040f / 0.024f;
      layer(SampleSkin(skin, skin::kEyeU + ex * k, skin::kEyeV + ez * k), 1.0f);
    }
  }
  if (x > -0.179f && x < -0.068f) {  // near-side pelvic fin hanging below the belly
    float f = (x + 0.179f) / 0.111f;
    float outer = belly - (0.012f + 0.04f * f) * (1.0f - SmoothStep(0.8f, 1.0f, f) * 0.6f);
    if (z < belly + 0.008f && z > outer)
      layer(SampleSkin(skin, skin::kLowerFinU0 + f * (skin::kLowerFinU1 - skin::kLowerFinU0),
                       skin::kLowerFinRootV + (belly - z) / (belly - outer) *
                                                  (skin::kLowerFinEdgeV - skin::kLowerFinRootV)),
            0.85f);
  }
  {  // near-side pectoral fin: a fan from its root behind the gill
    float rx = x + 0.19f, rz = z + 0.02f;
    float r = std::sqrt(rx * rx + rz * rz) / 0.125f;
    float ang = std::atan2(rz, rx);  // 0 = straight back
    float fan = (ang + 0.55f) / 0.75f;
    if (r < 1.0f && fan > 0 && fan < 1 && rx > 0)
      layer(SampleSkin(skin, skin::kPectoralU0 + fan * (skin::kPectoralU1 - skin::kPectoralU0),
                       skin::kPectoralRootV + r * (skin::kPectoralTipV - skin::kPectoralRootV)),
            0.7f * (1.0f - SmoothStep(0.85f, 1.0f, r)));
  }
  *out = c;
  return cover;
}

}  // namespace

Canvas PaintFishSkin(int species) {
  Canvas skin(kSkinSize, kSkinSize);
  for (int y = 0; y < kSkinSize; ++y) {
    for (int x = 0; x < kSkinSize; ++x) {
      float u = (x + 0.5f) / kSkinSize, v = 1.0f - (y + 0.5f) / kSkinSize;  // v = 0 at the bottom
      skin.Set(x, y, SkinTexel(species, u, v));
    }
  }
  return skin;
}

Canvas PaintFishPortrait(int species, const Canvas& skin, int size) {
  // Rising toward the upper left, the long fish fills a square far better than level.
  const float kTilt = 32.0f * kPi / 180.0f, c = std::cos(kTilt), s = std::sin(kTilt);
  auto model = [c, s](float u, float w, float* x, float* z) {  // picture axes to the fish's
    *x = u * c - w * s;
    *z = u * s + w * c;
  };
  // The tilted side view's extent, found by looking: the fins differ by species.
  float left = 1, right = -1, bottom = 1, top = -1;
  for (float w = -0.7f; w <= 0.7f; w += 0.004f)
    for (float u = -0.7f; u <= 0.7f; u += 0.004f) {
      float x, z;
      model(u, w, &x, &z);
      Rgb ignored;
      if (FishPoint(species, skin, x, z, &ignored) <= 0.02f) continue;
      left = std::min(left, u), right = std::max(right, u);
      bottom = std::min(bottom, w), top = std::max(top, w);
    }
  // Small icons are drawn finer before they are filtered down, or the fins break up.
  const int super = size < 64 ? 8 : 4, side = size * super;
  const float margin = size <= 16 ? 0.0f : size * 0.03f * super;
  const float scale = (side - 2 * margin) / std::max(right - left, top - bottom);
  const float cu = (left + right) * 0.5f, cw = (bottom + top) * 0.5f;
  Canvas big(side, side);
  for (int y = 0; y < side; ++y)
    for (int px = 0; px < side; ++px) {
      float x, z;
      model(cu + (px + 0.5f - side * 0.5f) / scale, cw - (y + 0.5f - side * 0.5f) / scale, &x, &z);
      Rgb premultiplied;
      const float a = FishPoint(species, skin, x, z, &premultiplied);
      if (a > 0) big.Set(px, y, premultiplied * (1.0f / a), a);
    }
  return Downsample(big, super);
}

Canvas PaintSpeciesPicture(const Canvas skins[kSpeciesCount], const Canvas& backdrop) {
  const int kW = 500, kH = 512, kCellW = 100, kCellH = 90, kSuper = 4;
  Canvas big(kW * kSuper, kH * kSuper);
  // Below the grid: the lower part of the backdrop's scene, scaled to fit.
  for (int y = 180 * kSuper; y < kH * kSuper; ++y) {
    for (int x = 0; x < kW * kSuper; ++x) {
      float sx = (x + 0.5f) / (kW * kSuper) * backdrop.width() * 0.7f + backdrop.width() * 0.15f;
      float sy = (y - 180.0f * kSuper + 0.5f) / ((kH - 180) * kSuper) * backdrop.height() * 0.8f +
                 backdrop.height() * 0.2f;
      big.Set(x, y, backdrop.Sample(sx, sy));
    }
  }
  const float scale = 86.0f * kSuper;  // model units to pixels: a fish is about 80 pixels long
  for (int i = 0; i < kSpeciesCount; ++i) {
    int left = (i % 5) * kCellW * kSuper, top = (i / 5) * kCellH * kSuper;
    float cx = left + 52.0f * kSuper, cz = top + 52.0f * kSuper;
    for (int y = top; y < top + kCellH * kSuper; ++y) {
      for (int x = left; x < left + kCellW * kSuper; ++x) {
        float fy = static_cast<float>(y - top) / (kCellH * kSuper);
        float fx = static_cast<float>(x - left) / (kCellW * kSuper);
        // Light water tile, brighter above, so the black count digits stay readable.
        Rgb water = Mix(Hex(0xD8F0F4), Hex(0x8CC8DC), fy);
        water = water * (1.0f - 0.10f * (std::pow(std::fabs(fx - 0.5f) * 2, 3.0f)));
        Rgb fish;
        float a = FishPoint(i, skins[i], (x + 0.5f - cx) / scale, (cz - y - 0.5f) / scale, &fish);
        // A soft shadow on the tile floor.
        float sx = (x - cx) / scale, sz = (y - (top + 82.0f * kSuper)) / scale;
        float shadow = std::exp(-(sx * sx / 0.08f + sz * sz / 0.0006f));
        water = water * (1.0f - 0.25f * shadow);
        big.Set(x, y, Mix(water, fish, a));
      }
    }
  }
  // Thin white grid lines between the cells.
  for (int i = 1; i < 5; ++i)
    big.FillRect(i * kCellW * kSuper - 2, 0, i * kCellW * kSuper + 2, 180 * kSuper, Hex(0xFFFFFF),
                 0.7f);
  big.FillRect(0, kCellH * kSuper - 2, kW * kSuper, kCellH * kSuper + 2, Hex(0xFFFFFF), 0.7f);
  big.FillRect(0, 180 * kSuper - 4, kW * kSuper, 180 * kSuper, Hex(0x2A5A78), 1.0f);
  return Downsample(big, kSuper);
}

}  // namespace art
