// Where each part of a fish finds its colours in the species skin texture.
// u runs along the texture's s axis; v = t - 1 (stored t lies in 1..2 and the texture
// repeats, so t addresses the picture at t - 1; v = 0 is the picture's bottom row).
// The mesh tables and the art generator both follow these regions.
#pragma once

namespace skin {

// Jaws and body: u from the snout tip to the tail end, v from belly midline to back midline.
constexpr float kSnoutU = 0.01f, kStation0U = 0.24f, kStation10U = 0.99f;
constexpr float kBellyV = 0.01f, kBackV = 0.33f;

// Dorsal and rear dorsal fins: u front to back, v from the fin base (sharing the back's
// colour) to the fin's upper edge.
constexpr float kDorsalU0 = 0.30f, kDorsalU1 = 0.74f;
constexpr float kDorsalBaseV = 0.26f, kDorsalEdgeV = 0.60f;

// Tail fin: u from the body edge to the trailing edge, v from the lower tip to the upper tip.
constexpr float kTailBodyU = 0.76f, kTailEdgeU = 0.99f;
constexpr float kTailLowV = 0.34f, kTailHighV = 0.99f;

// Pectoral fins: u front to back, v from the fin root to its tip.
constexpr float kPectoralU0 = 0.30f, kPectoralU1 = 0.50f;
constexpr float kPectoralRootV = 0.84f, kPectoralTipV = 0.99f;

// Pelvic and anal fins: u front to back, v from the body edge to the outer edge.
constexpr float kLowerFinU0 = 0.05f, kLowerFinU1 = 0.22f;
constexpr float kLowerFinRootV = 0.62f, kLowerFinEdgeV = 0.80f;

// Eye: a disc around (kEyeU, kEyeV); the outer ring lies at kEyeOuterR, the inner ring at
// kEyeInnerR, the centre point is the pupil.
constexpr float kEyeU = 0.59f, kEyeV = 0.94f;
constexpr float kEyeOuterR = 0.04f, kEyeInnerR = 0.02f;

}  // namespace skin
