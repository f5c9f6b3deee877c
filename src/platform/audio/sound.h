// The simple sound player: one WAV at a time, looped in the background.
#pragma once
#include <cstddef>
#include <string>

namespace plat {

class Sound {
 public:
  // Loads the whole WAV (PCM or ADPCM) into memory, so the file may be deleted as soon as this
  // returns, and loops it until Stop or the next PlayLoop. A missing or unreadable file
  // stops what played before and plays nothing; false then.
  static bool PlayLoop(const std::string& path);
  // The same for the bytes of a WAV file in memory, which are copied.
  static bool PlayLoop(const void* data, std::size_t size);
  // Stops the looping sound, if any.
  static void Stop();
  // Output volume of the sound player, linear: 65535 loudest, 0 silent.
  static void SetVolume(unsigned value);
  static bool IsPlaying();
};

}  // namespace plat
