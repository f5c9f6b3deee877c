// The simple sound player on the mixer's reserved sound channel.
#include "platform/audio/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <memory>

#include "platform/audio/audio_device.h"

namespace plat {
namespace {

// Keeps one decoded sound in g_chunk and loops it on the mixer's kSoundChannel. Both PlayLoop
// overloads wrap their input in an SDL_RWops and hand it to LoopFrom, which stops the old sound,
// opens the device, decodes and starts the loop. The volume is kept in g_volume, so a setting made
// while the device is closed takes effect at the next start.
struct ChunkFree {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

std::unique_ptr<Mix_Chunk, ChunkFree> g_chunk;
unsigned g_volume = 65535;

int MixerVolume(unsigned value) {
  if (value > 65535) value = 65535;
  // Rounds to the nearest mixer step: 65535 gives 128 and 32768 gives 64.
  return static_cast<int>((value * MIX_MAX_VOLUME + 32767) / 65535);
}

// Loops what `rw` reads (which it closes), after stopping what played before.
bool LoopFrom(SDL_RWops* rw) {
  Sound::Stop();
  if (!AudioDevice::Open()) {
    if (rw) SDL_RWclose(rw);
    return false;
  }
  g_chunk.reset(rw ? Mix_LoadWAV_RW(rw, 1) : nullptr);
  if (!g_chunk) return false;
  Mix_Volume(AudioDevice::kSoundChannel, MixerVolume(g_volume));
  if (Mix_PlayChannel(AudioDevice::kSoundChannel, g_chunk.get(), -1) < 0) {
    g_chunk.reset();
    return false;
  }
  return true;
}

}  // namespace

bool Sound::PlayLoop(const std::string& path) {
  return LoopFrom(SDL_RWFromFile(path.c_str(), "rb"));
}

bool Sound::PlayLoop(const void* data, std::size_t size) {
  // SDL takes the length as an int, so a larger size goes on as a null stream: the old sound still
  // stops and the result is false.
  if (size > static_cast<std::size_t>(INT32_MAX)) return LoopFrom(nullptr);
  return LoopFrom(SDL_RWFromConstMem(data, static_cast<int>(size)));
}

void Sound::Stop() {
  if (AudioDevice::IsOpen()) Mix_HaltChannel(AudioDevice::kSoundChannel);
  // Freed only after the halt, so that the mixer is no longer reading the chunk.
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
