// The one audio output shared by the sound player and the media players: SDL2_mixer at
// 44.1 kHz, 16-bit stereo, opened on first use.
#pragma once
#include <cstdint>

namespace plat {

// Something that adds its own PCM to the output: called on the audio thread.
class AudioSource {
 public:
  virtual ~AudioSource() = default;
  // Adds `frames` interleaved stereo frames to `out` (already holding the rest of the mix).
  virtual void MixInto(int16_t* out, int frames) = 0;
};

class AudioDevice {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;
  // The mixer channel reserved for the simple sound player.
  static constexpr int kSoundChannel = 0;

  // Opens the output on first call. When no real device can be opened the output falls back
  // to SDL's silent "dummy" driver (saying so once on standard error), so playback clocks
  // still run; false only when not even that works.
  static bool Open();
  static bool IsOpen();
  // True while the output is the silent fallback.
  static bool IsSilent();
  // Closes the output; the next Open reads SDL_AUDIODRIVER and friends again.
  static void Close();

  // Attached sources are mixed on every audio callback until detached; Detach returns only
  // once the source is no longer in use by the audio thread. Attach fails (false) when 16
  // sources are attached already.
  static bool Attach(AudioSource* source);
  static void Detach(AudioSource* source);
};

}  // namespace plat
