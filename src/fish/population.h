// The fish population: ten per-species counts and the fifty fish slots.
#pragma once
#include <cstdint>

class CFish;

constexpr int kSpeciesCount = 10;
// The fish the scene holds: the slots, the most of one species and the most in all.
constexpr int kMaxFish = 50;

// Fish of each species in play; written only through ApplyFishCounts.
extern int32_t g_nFishCount[kSpeciesCount];

// g_nFishCount[j] = counts[j], at most kMaxFish of a species: the settings load, the run's
// overrides and the Fish Settings dialog all hand their counts to the scene through this.
void ApplyFishCounts(const int32_t counts[kSpeciesCount]);

// First slot of each species and the total, from the counts (negative counts count as 0).
struct SpeciesRanges {
  int start[kSpeciesCount];
  int count[kSpeciesCount];
  int total;
};
SpeciesRanges ComputeSpeciesRanges(const int32_t counts[kSpeciesCount]);

// Places every slot once at scene start, in a tank whose bottom and top are yMin and yMax
// (the scene box's); each slot swims within x -50..50, y yMin + 11..yMax - 10, z -85..-55.
void PlaceFishSlots(CFish fish[kMaxFish], float yMin, float yMax);
// Gives every slot the limits of a tank from yMin to yMax, as placement would. A fish the new
// top or bottom passes by is put on it; every other fish stays where it is.
void FitFishSlots(CFish fish[kMaxFish], float yMin, float yMax);

// The separation pass for fish c against every other fish in play.
void KeepFishApart(CFish fish[kMaxFish], int total, int c);
