// The play list player on the real media player, with SDL's disk audio driver recording what
// it plays: Repeat One repeats, Repeat All alternates, Random wins, and tracks that cannot be
// played are passed over.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "audio/ambient_sound.h"
#include "audio/sound_choice.h"
#include "audio_test_support.h"
#include "dialogs/custom_music_dlg.h"
#include "platform/audio/media_player.h"
#include "settings/settings.h"

namespace {

using audio_test::DiskRecorder;
using audio_test::MsToFrames;

constexpr int kTrackMs = 300;

class PlayListAudioTest : public ::testing::Test {
 protected:
  // What the dialog tells of the music.
  CSoundChoice sound_;
  PlayListAudioTest() : recorder_(home_.File("out.raw")) {}
  void SetUp() override {
    ASSERT_TRUE(recorder_.opened());
    sound_.m_bMusicActive = 1;
    tone_ = home_.File("tone.wav");
    second_ = home_.File("second.mp3");
    ASSERT_TRUE(
        audio_test::MakeWithFfmpeg(audio_test::ToneThenSilence(0.3, 0.3), "-c:a pcm_s16le", tone_));
    ASSERT_TRUE(audio_test::MakeWithFfmpeg(audio_test::ToneThenSilence(0.3, 0.3),
                                           "-c:a libmp3lame -b:a 128k", second_));
    text_ = home_.File("notes.mp3");
    audio_test::WriteBytes(text_, "these are words, not music\n");
  }
  void WriteSettings(const std::string& keys, const std::vector<std::string>& paths) {
    std::string text = "[Custom Settings]\nOwnMusic=1\n" + keys;
    text += "MusicSum=" + std::to_string(paths.size()) + "\n";
    for (size_t i = 0; i < paths.size(); ++i) {
      if (!paths[i].empty()) text += "MusicList" + std::to_string(i) + "=" + paths[i] + "\n";
    }
    audio_test::WriteBytes(SettingsFilePath(), text);
  }
  // Polls like the dialog's timer (only faster) and notes each track that starts playing,
  // until `count` tracks have started or the deadline passes.
  std::vector<int> TracksPlayed(CCustomMusicDlg& dlg, size_t count) {
    std::vector<int> played{dlg.m_nCurrentTrack};
    int last = dlg.m_player.GetPosition();
    audio_test::WaitUntil(
        [&] {
          dlg.OnTimer(CCustomMusicDlg::kPollTimer);
          const int now = dlg.m_player.GetPosition();
          if (now < last) played.push_back(dlg.m_nCurrentTrack);
          last = now;
          return played.size() >= count;
        },
        20);
    return played;
  }
  // Recorded frames where the tone sounds.
  int64_t LoudFrames() {
    int64_t loud = 0;
    const std::vector<int16_t> s = recorder_.Samples(0, recorder_.Frames());
    for (size_t i = 0; i + 1 < s.size(); i += 2) loud += (s[i] > 1000 || s[i] < -1000) ? 1 : 0;
    return loud;
  }

  TempHome home_;
  DiskRecorder recorder_;
  std::string tone_, second_, text_;
};

TEST_F(PlayListAudioTest, RepeatOnePlaysTheFirstTrackAgainAndAgain) {
  WriteSettings("", {tone_, second_});
  CCustomMusicDlg dlg(sound_);
  dlg.Create(nullptr);
  ASSERT_EQ(dlg.m_nPlayState, CCustomMusicDlg::kPlaying);
  EXPECT_EQ(TracksPlayed(dlg, 3), (std::vector<int>{0, 0, 0}));
  // The tone was heard more than once (the third play has only just begun).
  EXPECT_GT(LoudFrames(), MsToFrames(kTrackMs) * 3 / 2);
  EXPECT_EQ(plat::MediaPlayer::OpenCount(), 1);
}

TEST_F(PlayListAudioTest, RepeatAllAlternatesAndRandomWinsOverTheOtherModes) {
  WriteSettings("CycMusic=1\nRepeatMusic=1\n", {tone_, second_});
  {
    CCustomMusicDlg dlg(sound_);
    dlg.Create(nullptr);
    EXPECT_EQ(dlg.m_nPlayMode, CCustomMusicDlg::kRepeatAll);
    EXPECT_EQ(TracksPlayed(dlg, 4), (std::vector<int>{0, 1, 0, 1}));
  }
  // Random with one track that plays among three that do not: it finds it every time.
  WriteSettings("RandomMusic=1\nCycMusic=1\nRepeatMusic=1\n",
                {home_.File("missing.wav"), "", text_, tone_});
  CCustomMusicDlg dlg(sound_);
  dlg.Create(nullptr);
  EXPECT_EQ(dlg.m_nPlayMode, CCustomMusicDlg::kRandom);
  EXPECT_EQ(dlg.TrackCount(), 4);
  EXPECT_EQ(TracksPlayed(dlg, 3), (std::vector<int>{3, 3, 3}));
}

TEST_F(PlayListAudioTest, UnplayableTracksAreSkippedAndAListOfThemStops) {
  const std::string missing = home_.File("missing.wav");
  {
    // A missing file, an empty name and a text file named .mp3 before the one that plays.
    WriteSettings("CycMusic=1\n", {missing, "", text_, second_});
    CCustomMusicDlg dlg(sound_);
    dlg.Create(nullptr);
    ASSERT_EQ(dlg.m_nPlayState, CCustomMusicDlg::kPlaying);
    EXPECT_EQ(TracksPlayed(dlg, 2), (std::vector<int>{3, 3}));
  }
  for (const char* mode : {"", "CycMusic=1\n", "RandomMusic=1\n"}) {
    SCOPED_TRACE(mode);
    WriteSettings(mode, {missing, "", text_});
    CCustomMusicDlg dlg(sound_);
    dlg.Create(nullptr);
    EXPECT_EQ(dlg.m_nPlayState, CCustomMusicDlg::kStopped);
    EXPECT_EQ(plat::MediaPlayer::OpenCount(), 0);
    dlg.OnTimer(CCustomMusicDlg::kPollTimer);
    EXPECT_EQ(sound_.m_bMusicActive, 1);  // the user's music is on: the ambient sound stays off
  }
}

// The only track of Repeat One is replaced by a FIFO while it plays: at the loop point it is
// opened again, found to be no file, and playback stops there; the poll goes on answering.
TEST_F(PlayListAudioTest, RepeatOneTrackReplacedByAFifoStopsAtTheLoopPoint) {
  WriteSettings("", {tone_});
  CCustomMusicDlg dlg(sound_);
  dlg.Create(nullptr);
  ASSERT_EQ(dlg.m_nPlayState, CCustomMusicDlg::kPlaying);
  const std::string fifo = home_.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(std::rename(fifo.c_str(), tone_.c_str()), 0);

  std::atomic<bool> stopped{false}, done{false};
  std::thread poll([&] {
    stopped = audio_test::WaitUntil(
        [&] {
          dlg.OnTimer(CCustomMusicDlg::kPollTimer);
          return dlg.m_nPlayState == CCustomMusicDlg::kStopped;
        },
        20);
    done = true;
  });
  if (!audio_test::WaitUntil([&] { return done.load(); }, 30)) {
    // Hung in open(): a writer lets it go, so the test can end and say so.
    const int release = open(tone_.c_str(), O_RDWR | O_NONBLOCK);
    poll.join();
    if (release >= 0) close(release);
    FAIL() << "the poll hung at the loop point";
  }
  poll.join();
  EXPECT_TRUE(stopped);
  EXPECT_EQ(dlg.m_nCurrentTrack, -1);
  EXPECT_EQ(plat::MediaPlayer::OpenCount(), 0);
  dlg.OnTimer(CCustomMusicDlg::kPollTimer);
  EXPECT_EQ(sound_.m_bMusicActive, 1);  // the user's music is still on: no ambient sound instead
}

}  // namespace
