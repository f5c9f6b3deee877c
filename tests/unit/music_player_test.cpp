// CMusicPlayer driven the way the play list player drives it, and the ambient sound.
#include "audio/music_player.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "assets/packed_resource.h"
#include "audio/ambient_sound.h"
#include "audio_test_support.h"
#include "embedded_resources.h"
#include "platform/audio/media_player.h"
#include "platform/audio/sound.h"
#include "platform/os/resources.h"
#include "settings/settings.h"
#include "settings/windows_folder.h"

namespace {

using audio_test::DiskRecorder;
using audio_test::MsToFrames;

// Follows symlinks, and counts a failed stat of whatever cause as absent.
bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// One track change of the play list player.
void OpenTrack(CMusicPlayer& player, const std::string& path, int volume) {
  // The old track is stopped and closed before the new name is set. Volume comes after Create,
  // since a newly created player reports 1000.
  player.Stop();
  player.Close();
  player.SetFileName(path);
  player.Create();
  player.Seek(0);
  player.SetVolume(volume);
}

TEST(CMusicPlayer, PlaysATrackToTheEndTheWayThePlayListPollsIt) {
  TempHome home;
  // Declared after the folder it writes to and before the player, so destruction runs player,
  // recorder, folder.
  DiskRecorder recorder(home.File("out.raw"));
  std::string track = home.File("short.mp3");
  ASSERT_TRUE(audio_test::MakeWithFfmpeg(audio_test::ToneThenSilence(0.4, 0.4),
                                         "-c:a libmp3lame -b:a 128k", track));
  CMusicPlayer player;
  // Nothing is open yet: every operation is harmless.
  player.Play();
  player.Seek(100);
  EXPECT_EQ(player.GetPosition(), 0);
  EXPECT_EQ(player.GetLength(), 0);

  player.Create();  // empty name: a player with nothing open
  EXPECT_EQ(player.m_bCanPlay, 0);
  EXPECT_EQ(player.GetVolume(), 1000);

  OpenTrack(player, track, 700);
  EXPECT_EQ(player.m_bCanPlay, 1);
  EXPECT_EQ(player.GetVolume(), 700);
  // The volume must have reached the media object, not just the value the player reports.
  EXPECT_EQ(player.m_pMedia->Volume(), 700);
  // MP3 stores whole frames with encoder padding, so the length comes near 400 ms but not exactly
  // to it.
  EXPECT_NEAR(player.GetLength(), 400, 50);
  player.Play();
  // Position equal to length is the sign of the end. The test for a length above 0 is needed
  // because both are 0 when nothing is open.
  EXPECT_TRUE(audio_test::WaitUntil(
      [&] { return player.GetPosition() == player.GetLength() && player.GetLength() > 0; }, 10));
}

TEST(CMusicPlayer, TwentyTracksInARowLeaveOnePlayerOpen) {
  TempHome home;
  std::string wav = home.File("a.wav"), mpg = home.File("b.mpg"), bad = home.File("c.mp3");
  ASSERT_TRUE(audio_test::MakeWithFfmpeg(audio_test::ToneThenSilence(1, 1), "-c:a pcm_s16le", wav));
  ASSERT_TRUE(
      audio_test::MakeWithFfmpeg(audio_test::ToneThenSilence(1, 1), "-c:a mp2 -f mpeg", mpg));
  audio_test::WriteBytes(bad, "not music");
  const std::string tracks[] = {wav, mpg, bad, home.File("missing.wav"), ""};
  // Runs parallel to tracks and doubles as the expected open count: a track that fails to open
  // must also have released the one before it, as when c.mp3 follows b.mpg.
  const unsigned char playable[] = {1, 1, 0, 0, 0};
  {
    // Lives in its own scope so that the destructor, with no Close before it, has to bring the
    // count back to 0.
    CMusicPlayer player;
    for (int i = 0; i < 20; ++i) {
      OpenTrack(player, tracks[i % 5], 1000);
      EXPECT_EQ(player.m_bCanPlay, playable[i % 5]) << tracks[i % 5];
      EXPECT_EQ(plat::MediaPlayer::OpenCount(), playable[i % 5]);
      player.Play();
    }
    // The loop ends on i = 19, the empty name, with nothing open; this gives the destructor
    // something to release.
    OpenTrack(player, wav, 1000);
    EXPECT_EQ(plat::MediaPlayer::OpenCount(), 1);
  }
  EXPECT_EQ(plat::MediaPlayer::OpenCount(), 0);
}

TEST(AmbientSound, LoopsTheUnpackedSoundAtTheSetVolumeAndLeavesNoFiles) {
  TempHome home;
  DiskRecorder recorder(home.File("out.raw"));
  // No built-in resources here: the sound under test is the one placed in the folder.
  plat::Resources::Install(nullptr, 0);
  const std::string folder = GetWindowsFolder();
  ASSERT_FALSE(folder.empty());
  auto peakOfAmbient = [&](int attenuation) {
    // Made afresh for each call, because StartAmbientSound deletes both files.
    EXPECT_TRUE(audio_test::MakeWithFfmpeg(audio_test::ToneThenSilence(0.2, 0.2), "-c:a pcm_s16le",
                                           folder + "Music.wav"));
    audio_test::WriteBytes(folder + "Music.ad", "packed");
    YINLIANG = attenuation;
    // Measuring starts 100 ms on, so that sound from the previous call, still on its way out, does
    // not count towards this peak.
    int64_t from = recorder.Frames() + MsToFrames(100);
    StartAmbientSound();
    EXPECT_FALSE(Exists(folder + "Music.wav"));
    EXPECT_FALSE(Exists(folder + "Music.ad"));
    EXPECT_TRUE(recorder.WaitForFrames(from + MsToFrames(600)));
    return audio_test::Peak(recorder.Samples(from, from + MsToFrames(600)));
  };
  const int loudest = peakOfAmbient(0);
  // 16384 is half of 16-bit full scale. YINLIANG works as an attenuation: 32767 of 65535 leaves
  // about half of that peak, near 8192, and 65535 leaves silence.
  EXPECT_NEAR(loudest, 16384, 300);
  EXPECT_NEAR(peakOfAmbient(32767), loudest / 2, 300);
  EXPECT_EQ(peakOfAmbient(65535), 0);
  EXPECT_TRUE(plat::Sound::IsPlaying());  // silent, but still looping

  // Loud again first, so that the silence measured below comes from the stop and not from the
  // attenuation of 65535.
  peakOfAmbient(0);
  StopAmbientSound();
  EXPECT_FALSE(plat::Sound::IsPlaying());
  int64_t from = recorder.Frames() + MsToFrames(100);
  ASSERT_TRUE(recorder.WaitForFrames(from + MsToFrames(300)));
  EXPECT_EQ(audio_test::Peak(recorder.Samples(from, from + MsToFrames(300))), 0);
}

// The built-in sound cannot be unpacked: the folder takes no files, or there is none. It is
// played from the program's memory, as loud as from the files, rather than not at all.
TEST(AmbientSound, PlaysFromMemoryWhenItCannotBeUnpacked) {
  TempHome home;
  DiskRecorder recorder(home.File("out.raw"));
  std::size_t count = 0;
  const plat::ResourceEntry* table = EmbeddedResources(&count);
  plat::Resources::Install(table, count);
  YINLIANG = 0;
  auto peakFrom = [&](const std::string& folder) {
    SCOPED_TRACE(folder);
    // The folder is looked up once and remembered, so the earlier answer has to be dropped before
    // each case.
    ForgetWindowsFolderForTesting();
    // "platform" is a marker for the ordinary lookup, not a path; other values are forced, the
    // empty one meaning that there is no folder.
    if (folder != "platform") UseWindowsFolder(folder);
    int64_t from = recorder.Frames() + MsToFrames(100);
    StartAmbientSound();
    EXPECT_TRUE(plat::Sound::IsPlaying());
    EXPECT_TRUE(recorder.WaitForFrames(from + MsToFrames(1000)));
    const int peak = audio_test::Peak(recorder.Samples(from, from + MsToFrames(1000)));
    StopAmbientSound();
    return peak;
  };
  const int unpacked = peakFrom("platform");
  // Without this floor, three silent runs would agree with one another and pass.
  EXPECT_GT(unpacked, 1000);
  EXPECT_NEAR(peakFrom(home.File("no-such-folder/")), unpacked, unpacked / 10);
  EXPECT_NEAR(peakFrom(""), unpacked, unpacked / 10);
  // A missing folder must not be created in the attempt to unpack.
  EXPECT_FALSE(Exists(home.File("no-such-folder")));
  plat::Resources::Install(nullptr, 0);
}

TEST(AmbientSound, WithoutTheSoundNothingPlaysAndNothingIsLeft) {
  TempHome home;
  DiskRecorder recorder(home.File("out.raw"));
  plat::Resources::Install(nullptr, 0);
  YINLIANG = 0;
  // Taken before the start, so that a sound begun by mistake would fall within the 300 ms
  // measured.
  int64_t from = recorder.Frames() + MsToFrames(50);
  StartAmbientSound();
  EXPECT_FALSE(plat::Sound::IsPlaying());
  EXPECT_FALSE(Exists(GetWindowsFolder() + "Music.wav"));
  EXPECT_FALSE(Exists(GetWindowsFolder() + "Music.ad"));
  ASSERT_TRUE(recorder.WaitForFrames(from + MsToFrames(300)));
  EXPECT_EQ(audio_test::Peak(recorder.Samples(from, from + MsToFrames(300))), 0);
}

}  // namespace
