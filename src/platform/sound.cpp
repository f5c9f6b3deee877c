// The simple sound player on the mixer's reserved sound channel.
#include "platform/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>

#include "platform/audio_device.h"

namespace plat {
namespace {

// Plays one WAV at a time on a single mixer channel. The chunk in g_chunk is owned here and has to
// outlive its playback, so Stop halts the channel before freeing it, and PlayLoop begins with
// Stop. The volume is remembered even while the device is closed and is applied when the next
// sound starts.
struct ChunkFree {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

std::unique_ptr<Mix_Chunk, ChunkFree> g_chunk;
unsigned g_volume = 65535;

int MixerVolume(unsigned value) {
  if (value > 65535) value = 65535;
  // Rounds to the nearest step of the mixer's 0 to 128 scale: 32768 gives 64, 256 gives 1 and 255
  // gives 0.
  return static_cast<int>((value * MIX_MAX_VOLUME + 32767) / 65535);
}

}  // namespace

bool Sound::PlayLoop(const std::string& path) {
  Stop();
  if (!AudioDevice::Open()) return false;
  g_chunk.reset(Mix_LoadWAV(path.c_str()));
  if (!g_chunk) return false;
  Mix_Volume(AudioDevice::kSoundChannel, MixerVolume(g_volume));
  if (Mix_PlayChannel(AudioDevice::kSoundChannel, g_chunk.get(), -1) < 0) {
    g_chunk.reset();
    return false;
  }
  return true;
}

void Sound::Stop() {
  if (AudioDevice::IsOpen()) Mix_HaltChannel(AudioDevice::kSoundChannel);
  g_chunk.reset();
}

void Sound::SetVolume(unsigned value) {
  g_volume = value > 65535 ? 65535 : value;
  if (AudioDevice::IsOpen()) Mix_Volume(AudioDevice::kSoundChannel, MixerVolume(g_volume));
}

bool Sound::IsPlaying() {
  return g_chunk && AudioDevice::IsOpen() && Mix_Playing(AudioDevice::kSoundChannel) != 0;
}

}  // namespace plat
