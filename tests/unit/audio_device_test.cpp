// The audio output without a usable device: silent, said once, and playback clocks still run.
#include "platform/audio/audio_device.h"

#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "platform/audio/media_player.h"
#include "platform/audio/sound.h"

namespace {

// Reopens the audio output under a driver name SDL does not know, and checks that Open still
// succeeds, that the notice is not repeated, and that looping sound and media playback carry on.
// The driver variable is set between Close and Open, so that the new Open meets it.
int Occurrences(const std::string& text, const std::string& word) {
  int count = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    ++count;
  }
  return count;
}

TEST(AudioDevice, WithoutADeviceRunsSilentlyAndTracksStillEnd) {
  TempHome home;
  std::string track = home.File("short.wav");
  ASSERT_TRUE(
      audio_test::MakeWithFfmpeg(audio_test::ToneThenSilence(0.3, 0.3), "-c:a pcm_s16le", track));
  plat::AudioDevice::Close();
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(plat::AudioDevice::Open());
  EXPECT_TRUE(plat::AudioDevice::IsSilent());
  plat::AudioDevice::Close();
  ASSERT_TRUE(plat::AudioDevice::Open());
  std::string said = testing::internal::GetCapturedStderr();
  // The capture spans two opens, so a notice for each would count 2 and fail; none at all also
  // passes.
  EXPECT_LE(Occurrences(said, "running silently"), 1) << said;

  EXPECT_TRUE(plat::Sound::PlayLoop(track));
  plat::Sound::Stop();
  plat::MediaPlayer player;
  ASSERT_TRUE(player.Open(track));
  player.Play();
  // The track lasts 0.3 seconds, so the position must reach its end well within the ten-second
  // limit.
  EXPECT_TRUE(audio_test::WaitUntil([&] { return player.Position() == player.Length(); }, 10));
  player.Close();
  plat::AudioDevice::Close();
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
