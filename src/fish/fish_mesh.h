// The fish mesh: ten constant pieces modelling one half of a fish of unit length in model
// space (nose toward -x, back toward +z, the modelled half at y <= kMeshMidY).
#pragma once

// One mesh point: position, normal (unit, outward for the modelled half) and texture
// coordinate (t is stored one above the picture's v, see skin_layout.h).
struct FishPoint {
  float x, y, z;
  float nx, ny, nz;
  float s, t;
};

// The plane of symmetry; the other half is drawn as the mirror image about it.
constexpr float kMeshMidY = 0.053f;

extern const FishPoint kUpperJaw[3][7];
extern const FishPoint kLowerJaw[3][6];
extern const FishPoint kBody[5][11];
extern const FishPoint kDorsalFin[2][7];
extern const FishPoint kRearDorsalFin[2][6];
extern const FishPoint kPectoralFin[2][7];
extern const FishPoint kPelvicFin[2][4];
extern const FishPoint kAnalFin[2][7];
extern const FishPoint kTailFin[2][14];
extern const FishPoint kEye[3][5];
