// How a fish is drawn: its full mesh from both sides, as the mesh is made; the full mesh with
// the body's hidden faces culled; or, for a fish too small on screen to show the full mesh's
// finest steps, the reduced mesh with the body's hidden faces culled.
#pragma once

enum class FishDetail : unsigned char { kFullBothSides, kFull, kReduced };

// Set for a run that draws every fish with its full mesh from both sides, whatever its size
// (--full-mesh): the drawing as it is without either saving.
extern bool g_bFullFishMesh;

// A fish whose length on screen is below this many pixels is drawn with the reduced mesh. The
// points of the full mesh's jaws, eyes and fins lie 0.01 to 0.04 of the length apart, under two
// pixels at this length: most of their triangles hold no pixel centre, and every other point
// draws the same outline within a pixel.
constexpr float kReducedMeshBelowPixels = 48.0f;

// The drawing for a fish whose length, seen side on at its distance, spans `lengthPixels`;
// `fullMesh` keeps the full mesh from both sides at every size.
FishDetail ChooseFishDetail(float lengthPixels, bool fullMesh);
