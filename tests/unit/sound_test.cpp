// The simple sound player recorded through SDL's disk audio driver.
#include "platform/audio/sound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "audio_test_support.h"

namespace {

using audio_test::DiskRecorder;
using audio_test::MsToFrames;

// Peaks of consecutive 50 ms blocks of the second after the sound started.
std::vector<int> BlockPeaksAfterStart(const DiskRecorder& recorder, int64_t start) {
  const int64_t from = start + MsToFrames(100), to = from + MsToFrames(1000);
  EXPECT_TRUE(recorder.WaitForFrames(to));
  const std::vector<int16_t> samples = recorder.Samples(from, to);
  const size_t block = static_cast<size_t>(MsToFrames(50)) * 2;
  std::vector<int> peaks;
  for (size_t at = 0; at + block <= samples.size(); at += block) {
    peaks.push_back(
        audio_test::Peak(std::vector<int16_t>(samples.begin() + at, samples.begin() + at + block)));
  }
  EXPECT_EQ(peaks.size(), 20u);
  return peaks;
}

TEST(Sound, LoopsTheWholeFileAtTheVolumeGiven) {
  TempHome home;
  DiskRecorder recorder(home.File("out.raw"));
  ASSERT_TRUE(recorder.opened());
  struct Case {
    const char* encode;
    unsigned volume;
    int minPeak, maxPeak;
  };
  // The tone is 0.2 s long, so a second of output only sounds throughout when it loops.
  const Case cases[] = {
      {"-ac 2 -c:a pcm_s16le", 65535, 16000, 16500},
      {"-ac 2 -c:a pcm_s16le", 32768, 7900, 8400},
      {"-ac 2 -c:a pcm_s16le", 0, 0, 0},
      {"-ac 1 -c:a adpcm_ms", 65535, 15500, 17000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.encode) + " at " + std::to_string(c.volume));
    std::string path = home.File("loop.wav");
    ASSERT_TRUE(audio_test::MakeWithFfmpeg(audio_test::ToneThenSilence(0.2, 0.2), c.encode, path));
    plat::Sound::SetVolume(c.volume);
    int64_t start = recorder.Frames();
    ASSERT_TRUE(plat::Sound::PlayLoop(path));
    // The whole sound is in memory: the file can go at once.
    unlink(path.c_str());
    for (int peak : BlockPeaksAfterStart(recorder, start)) {
      EXPECT_GE(peak, c.minPeak);
      EXPECT_LE(peak, c.maxPeak);
    }
    EXPECT_TRUE(plat::Sound::IsPlaying());
  }
  plat::Sound::Stop();
  EXPECT_FALSE(plat::Sound::IsPlaying());
  for (int peak : BlockPeaksAfterStart(recorder, recorder.Frames())) EXPECT_EQ(peak, 0);
}

TEST(Sound, MissingOrUnreadableFilePlaysNothing) {
  TempHome home;
  DiskRecorder recorder(home.File("out.raw"));
  std::string tone = home.File("tone.wav");
  ASSERT_TRUE(
      audio_test::MakeWithFfmpeg(audio_test::ToneThenSilence(0.2, 0.2), "-c:a pcm_s16le", tone));
  std::string text = home.File("text.wav");
  audio_test::WriteBytes(text, "RIFF and nothing else");
  std::string truncated = home.File("truncated.wav");
  audio_test::WriteBytes(truncated, audio_test::ReadBytes(tone).substr(0, 30));
  plat::Sound::SetVolume(65535);
  for (const std::string& path : {home.File("missing.wav"), text, truncated}) {
    SCOPED_TRACE(path);
    // What played before stops too: a failed start never leaves the old sound behind.
    ASSERT_TRUE(plat::Sound::PlayLoop(tone));
    EXPECT_FALSE(plat::Sound::PlayLoop(path));
    EXPECT_FALSE(plat::Sound::IsPlaying());
    for (int peak : BlockPeaksAfterStart(recorder, recorder.Frames())) EXPECT_EQ(peak, 0);
  }
}

}  // namespace
