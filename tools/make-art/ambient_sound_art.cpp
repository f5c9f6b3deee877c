// A four-second loop: a low, slowly breathing water rumble and streams of small bubbles,
// each a short rising chirp. Everything is periodic in the loop length: noise is filtered
// around the loop twice (so the filter's state wraps), slow swells make whole cycles per
// loop, and bubbles that run past the end continue at the start.
#include "ambient_sound_art.h"

#include <algorithm>
#include <cmath>

#include "canvas.h"

namespace art {
namespace {

constexpr int kSeconds = 4;
constexpr int kLength = kSoundRate * kSeconds;

// One-pole low-pass of a periodic signal, run over the loop twice so it has no start-up.
std::vector<float> LowPassLoop(const std::vector<float>& in, float cutoffHz) {
  float k = 1.0f - std::exp(-2.0f * kPi * cutoffHz / kSoundRate);
  std::vector<float> out(in.size());
  float state = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < in.size(); ++i) {
      state += k * (in[i] - state);
      out[i] = state;
    }
  }
  return out;
}

void AddBubble(std::vector<float>& out, Random& rng, int start, float size) {
  // Bigger bubbles ring lower and longer; the pitch rises as the bubble settles.
  float f0 = 1100.0f / size, dur = 0.025f + 0.03f * size, amp = 0.10f * std::sqrt(size);
  int n = static_cast<int>(dur * kSoundRate);
  float phase = rng.Range(0, 2 * kPi);
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / kSoundRate;
    float env = (1.0f - std::exp(-t / 0.002f)) * std::exp(-t / (dur * 0.35f));
    float f = f0 * (1.0f + 0.9f * t / dur);
    phase += 2 * kPi * f / kSoundRate;
    out[(start + i) % kLength] += amp * env * std::sin(phase);
  }
}

}  // namespace

std::vector<float> MakeAmbientSound() {
  Random rng(227);
  std::vector<float> noise(kLength);
  for (float& s : noise) s = rng.Range(-1, 1);
  std::vector<float> rumble = LowPassLoop(LowPassLoop(noise, 180.0f), 180.0f);
  for (float& s : noise) s = rng.Range(-1, 1);
  std::vector<float> hiss = LowPassLoop(noise, 900.0f);
  std::vector<float> out(kLength, 0.0f);
  for (int i = 0; i < kLength; ++i) {
    float t = static_cast<float>(i) / kLength;  // 0..1 around the loop
    float swell = 0.75f + 0.25f * std::sin(2 * kPi * t * 2) + 0.1f * std::sin(2 * kPi * t * 3 + 1);
    out[i] = 2.2f * rumble[i] * swell + 0.05f * (hiss[i] - rumble[i]) * (1.2f - swell);
  }
  // Streams of bubbles: a few bursts, each a quick run of small ones, plus strays.
  for (int burst = 0; burst < 7; ++burst) {
    int at = rng.Below(kLength);
    int count = 4 + rng.Below(8);
    for (int j = 0; j < count; ++j) {
      at += static_cast<int>(rng.Range(0.03f, 0.11f) * kSoundRate);
      AddBubble(out, rng, at % kLength, rng.Range(0.6f, 1.8f));
    }
  }
  for (int j = 0; j < 14; ++j) AddBubble(out, rng, rng.Below(kLength), rng.Range(1.0f, 3.0f));
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  for (float& s : out) s *= 0.45f / peak;  // soft: peaks near -7 dBFS
  return out;
}

}  // namespace art
