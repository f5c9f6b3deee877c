// StartAmbientSound and StopAmbientSound.
#include "audio/ambient_sound.h"

#include <cstdint>
#include <string>
#include <vector>

#include "assets/packed_resource.h"
#include "platform/audio/sound.h"
#include "res/resource_ids.h"
#include "settings/settings.h"
#include "settings/windows_folder.h"

namespace {
constexpr unsigned kLoudest = 65535;
}  // namespace

void StartAmbientSound() {
  const std::string folder = GetWindowsFolder();
  // Without a folder the sound would be unpacked over, and then deleted with, whatever files
  // of those names the folder the program started in holds. Then, and when the folder cannot
  // take the files (read-only or full), the same bytes are unpacked in memory and played from
  // there, as the pictures are: the sound is the same either way.
  const bool unpacked =
      !folder.empty() && ExtractPackedResource(res::kAmbientSound, folder, "Music");
  // Only the low word counts; the setting is an attenuation.
  plat::Sound::SetVolume((kLoudest - static_cast<unsigned>(YINLIANG)) & 0xFFFF);
  if (!unpacked) {
    const std::vector<std::uint8_t> wav = UnpackInMemory(res::kAmbientSound);
    // With no such resource, the folder's way: it finds no sound there either.
    if (folder.empty() || !wav.empty()) {
      plat::Sound::PlayLoop(wav.data(), wav.size());
      return;
    }
  }
  // The player holds the whole sound in memory, so both files can go at once.
  plat::Sound::PlayLoop(folder + "Music.wav");
  DeleteFileAt(folder + "Music.ad");
  DeleteFileAt(folder + "Music.wav");
}

void StopAmbientSound() { plat::Sound::Stop(); }
