// The ambient sound: soft underwater bubbling that loops without a seam.
#pragma once
#include <vector>

namespace art {

constexpr int kSoundRate = 44100;
// Mono samples in -1..1; the last sample flows into the first.
std::vector<float> MakeAmbientSound();

}  // namespace art
