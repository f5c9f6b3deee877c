// SDL2_mixer output and the hook that mixes the media players' streams into it.
#include "platform/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <mutex>
#include <string>

#include "platform/os/log.h"

namespace plat {
namespace {

constexpr int kMixerChannels = 8;
constexpr int kMaxSources = 16;

bool g_open = false;
bool g_silent = false;
bool g_toldSilent = false;

// The attached sources; a fixed array so the audio thread never sees a reallocation.
std::mutex g_sourcesLock;
AudioSource* g_sources[kMaxSources] = {};

void MixSources(void*, Uint8* stream, int len) {
  int frames = len / static_cast<int>(sizeof(int16_t) * AudioDevice::kChannels);
  auto* out = reinterpret_cast<int16_t*>(stream);
  std::lock_guard<std::mutex> hold(g_sourcesLock);
  for (AudioSource* source : g_sources) {
    if (source) source->MixInto(out, frames);
  }
}

bool OpenMixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // No format changes allowed: SDL converts, so everything here can assume 44.1 kHz s16.
  if (Mix_OpenAudioDevice(AudioDevice::kRate, AUDIO_S16SYS, AudioDevice::kChannels, 1024, nullptr,
                          0) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

bool AudioDevice::Open() {
  if (g_open) return true;
  if (!OpenMixer()) {
    std::string reason = SDL_GetError();
    // Keep the playback clocks running on the silent driver, so tracks still end.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    bool fallback = OpenMixer();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!g_toldSilent) {
      Log("no audio device (%s); running silently",
          reason.empty() ? "unknown error" : reason.c_str());
      g_toldSilent = true;
    }
    if (!fallback) return false;
    g_silent = true;
  }
  Mix_AllocateChannels(kMixerChannels);
  Mix_ReserveChannels(kMixerChannels);
  Mix_HookMusic(MixSources, nullptr);
  g_open = true;
  return true;
}

bool AudioDevice::IsOpen() { return g_open; }
bool AudioDevice::IsSilent() { return g_open && g_silent; }

void AudioDevice::Close() {
  if (!g_open) return;
  Mix_HookMusic(nullptr, nullptr);
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
  g_silent = false;
}

bool AudioDevice::Attach(AudioSource* source) {
  std::lock_guard<std::mutex> hold(g_sourcesLock);
  for (AudioSource*& slot : g_sources) {
    if (slot == source) return true;
  }
  for (AudioSource*& slot : g_sources) {
    if (!slot) {
      slot = source;
      return true;
    }
  }
  return false;
}

void AudioDevice::Detach(AudioSource* source) {
  std::lock_guard<std::mutex> hold(g_sourcesLock);
  std::replace(std::begin(g_sources), std::end(g_sources), source,
               static_cast<AudioSource*>(nullptr));
}

}  // namespace plat
