// The play list player's rules against a scripted player: the mode the settings choose, the
// track each mode and state opens, unplayable tracks passed over, the music flag, and the
// bound on the list's length.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "../support/temp_home.h"
#include "audio/ambient_sound.h"
#include "audio/sound_choice.h"
#include "dialogs/custom_music_dlg.h"
#include "dialogs/indexed_list.h"
#include "platform/os/folders.h"
#include "platform/os/rand.h"
#include "settings/settings.h"

namespace {

// A player whose files are named in advance: a path in `lengths` plays for that many
// milliseconds, any other path cannot be played. The position moves only when told.
class ScriptedPlayback : public MusicPlayback {
 public:
  std::map<std::string, int> lengths;
  std::vector<std::string> created;  // every file Create was asked to open, in order
  int plays = 0;
  bool playing = false;

  void SetParentWindow(plat::Window*) override {}
  void SetFileName(const std::string& path) override { file_ = path; }
  void Create() override {
    created.push_back(file_);
    auto it = lengths.find(file_);
    canPlay_ = it != lengths.end();
    length_ = canPlay_ ? it->second : 0;
    position_ = 0;
    playing = false;
  }
  bool CanPlay() const override { return canPlay_; }
  void Play() override {
    ++plays;
    playing = canPlay_;
  }
  void Stop() override { playing = false; }
  void Close() override {}
  void Seek(int ms) override { position_ = ms; }
  int GetPosition() override { return position_; }
  int GetLength() override { return length_; }
  void SetVolume(int v) override { volume = v; }

  // The current track plays to its end.
  void Finish() { position_ = length_; }
  const std::string& file() const { return file_; }
  int volume = 0;

 private:
  std::string file_;
  bool canPlay_ = false;
  int length_ = 0, position_ = 0;
};

class PlayListTest : public ::testing::Test {
 protected:
  // What the dialog tells of the music.
  CSoundChoice sound_;
  void SetUp() override {
    sound_.m_bMusicActive = 1;
    folder_ = plat::Folders::PlatformFolder();
  }
  // Writes the settings file with these lines under "Custom Settings".
  void WriteSettings(const std::string& lines) {
    WriteText(SettingsFilePath(), "[Custom Settings]\n" + lines);
  }
  static void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
  }
  // A list of `paths` in play order (an empty path leaves its key out).
  static std::string ListLines(const std::vector<std::string>& paths) {
    std::string lines = "MusicSum=" + std::to_string(paths.size()) + "\n";
    for (size_t i = 0; i < paths.size(); ++i) {
      if (!paths[i].empty()) lines += "MusicList" + std::to_string(i) + "=" + paths[i] + "\n";
    }
    return lines;
  }
  // Files played at each end of a track, `ends` times, starting with the first.
  static std::vector<std::string> PlayOrder(CCustomMusicDlg& dlg, ScriptedPlayback& player,
                                            int ends) {
    std::vector<std::string> order{player.file()};
    for (int i = 0; i < ends; ++i) {
      player.Finish();
      dlg.OnTimer(CCustomMusicDlg::kPollTimer);
      EXPECT_EQ(dlg.m_nPlayState, CCustomMusicDlg::kPlaying);
      EXPECT_TRUE(player.playing);
      order.push_back(player.file());
    }
    return order;
  }

  TempHome home_;
  std::string folder_;
  ScriptedPlayback player_;
};

TEST_F(PlayListTest, ModeKeysChooseOneModeWithRandomFirstThenRepeatAll) {
  struct Case {
    const char* keys;
    int mode;
  } cases[] = {
      {"", CCustomMusicDlg::kRepeatOne},
      {"RepeatMusic=1\n", CCustomMusicDlg::kRepeatOne},
      {"CycMusic=1\n", CCustomMusicDlg::kRepeatAll},
      {"RandomMusic=1\n", CCustomMusicDlg::kRandom},
      {"CycMusic=1\nRepeatMusic=1\n", CCustomMusicDlg::kRepeatAll},
      {"RandomMusic=1\nRepeatMusic=1\n", CCustomMusicDlg::kRandom},
      {"RandomMusic=1\nCycMusic=1\n", CCustomMusicDlg::kRandom},
      {"RandomMusic=1\nCycMusic=1\nRepeatMusic=1\n", CCustomMusicDlg::kRandom},
      // Only exactly 1 switches a mode on here.
      {"RandomMusic=2\nCycMusic=-1\n", CCustomMusicDlg::kRepeatOne},
      {"RandomMusic=yes\nCycMusic= 1\n", CCustomMusicDlg::kRepeatAll},
      {"RepeatMusic=0\nCycMusic=0\n", CCustomMusicDlg::kRepeatOne},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    WriteSettings(c.keys);
    ScriptedPlayback player;
    CCustomMusicDlg dlg(sound_, player);
    dlg.Create(nullptr);
    EXPECT_EQ(dlg.m_nPlayMode, c.mode);
    EXPECT_EQ(dlg.m_bRepeatOne, c.mode == CCustomMusicDlg::kRepeatOne);
    EXPECT_EQ(dlg.m_bRepeatAll, c.mode == CCustomMusicDlg::kRepeatAll);
    EXPECT_EQ(dlg.m_bRandom, c.mode == CCustomMusicDlg::kRandom);
    EXPECT_EQ(dlg.m_nPlayState, CCustomMusicDlg::kNotStarted);  // the music is off
  }
}

TEST_F(PlayListTest, OpenTrackChoosesByModeAndState) {
  struct Case {
    int mode, state, current, start;
    int track;  // -1: the random draw
  } cases[] = {
      {CCustomMusicDlg::kRepeatOne, CCustomMusicDlg::kPlaying, 2, 0, 2},
      {CCustomMusicDlg::kRepeatOne, CCustomMusicDlg::kNotStarted, -1, 1, 1},
      {CCustomMusicDlg::kRepeatOne, CCustomMusicDlg::kStopped, -1, 0, 0},
      {CCustomMusicDlg::kRepeatAll, CCustomMusicDlg::kPlaying, 0, 0, 1},
      {CCustomMusicDlg::kRepeatAll, CCustomMusicDlg::kPlaying, 3, 2, 0},
      {CCustomMusicDlg::kRepeatAll, CCustomMusicDlg::kNotStarted, -1, 2, 0},
      {CCustomMusicDlg::kRepeatAll, CCustomMusicDlg::kStopped, -1, 2, 0},
      {CCustomMusicDlg::kRandom, CCustomMusicDlg::kPlaying, 1, 0, -1},
      {CCustomMusicDlg::kRandom, CCustomMusicDlg::kStopped, -1, 0, -1},
  };
  const std::vector<std::string> tracks = {"a.mp3", "b.wav", "c.mpg", "d.mp3"};
  for (const std::string& t : tracks) player_.lengths[t] = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << "/" << c.state << "/" << c.current);
    CCustomMusicDlg dlg(sound_, player_);
    for (const std::string& t : tracks) dlg.AppendTrack(t);
    dlg.m_nPlayMode = c.mode;
    dlg.m_nPlayState = c.state;
    dlg.m_nCurrentTrack = c.current;
    dlg.m_nMusicVolume = 640;
    plat::SeedRand(7);
    const int expected = c.track >= 0 ? c.track : plat::Rand() % 4;
    plat::SeedRand(7);
    dlg.OpenTrack(c.start);
    EXPECT_EQ(dlg.m_nCurrentTrack, expected);
    EXPECT_EQ(player_.file(), tracks[expected]);
    EXPECT_EQ(player_.GetPosition(), 0);
    EXPECT_EQ(player_.volume, 640);
  }
  CCustomMusicDlg empty(sound_, player_);
  player_.created.clear();
  empty.OpenTrack(0);
  empty.StartPlayback();
  EXPECT_TRUE(player_.created.empty());
  EXPECT_EQ(empty.m_nPlayState, CCustomMusicDlg::kNotStarted);
}

TEST_F(PlayListTest, EachModePlaysItsOrderAndUnplayableTracksArePassedOver) {
  player_.lengths = {{"/m/a.mp3", 3000}, {"/m/b.wav", 2000}};
  // An empty name (a key missing from the list) and a file the player refuses sit between.
  const std::string list = ListLines({"/m/a.mp3", "", "/m/broken.mp3", "/m/b.wav"});
  struct Case {
    const char* mode;
    std::vector<std::string> order;
  } cases[] = {
      {"", {"/m/a.mp3", "/m/a.mp3", "/m/a.mp3", "/m/a.mp3"}},
      {"CycMusic=1\n", {"/m/a.mp3", "/m/b.wav", "/m/a.mp3", "/m/b.wav"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    WriteSettings(std::string("OwnMusic=1\n") + c.mode + list);
    ScriptedPlayback player;
    player.lengths = player_.lengths;
    CCustomMusicDlg dlg(sound_, player);
    dlg.Create(nullptr);
    EXPECT_EQ(dlg.TrackCount(), 4);
    EXPECT_EQ(PlayOrder(dlg, player, 3), c.order);
  }

  // Random draws only among the tracks that play, and each draw tries a track once at most.
  WriteSettings("OwnMusic=1\nRandomMusic=1\nRepeatMusic=1\n" + list);
  CCustomMusicDlg dlg(sound_, player_);
  dlg.Create(nullptr);
  EXPECT_EQ(dlg.m_nPlayMode, CCustomMusicDlg::kRandom);
  std::map<std::string, int> seen;
  for (int i = 0; i < 40; ++i) {
    player_.created.clear();
    player_.Finish();
    dlg.OnTimer(CCustomMusicDlg::kPollTimer);
    ASSERT_EQ(dlg.m_nPlayState, CCustomMusicDlg::kPlaying);
    ++seen[player_.file()];
    std::map<std::string, int> tries;
    for (const std::string& f : player_.created) EXPECT_EQ(++tries[f], 1) << f;
  }
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_GT(seen["/m/a.mp3"], 0);
  EXPECT_GT(seen["/m/b.wav"], 0);
}

TEST_F(PlayListTest, NoPlayableTrackStopsOnceAndKeepsTheAmbientSoundSilent) {
  player_.lengths = {{"/m/ok.mp3", 1000}};
  struct Case {
    const char* keys;
    int opened;  // files tried before giving up
  } cases[] = {
      {"MusicSum=3\nMusicList0=/m/x.mp3\nMusicList2=/m/y.mp3\n", 1},
      {"CycMusic=1\nMusicSum=3\nMusicList0=/m/x.mp3\nMusicList2=/m/y.mp3\n", 3},
      {"RandomMusic=1\nMusicSum=3\nMusicList0=/m/x.mp3\nMusicList2=/m/y.mp3\n", 3},
      // Repeat One does not go on to a later track that would play.
      {"MusicSum=2\nMusicList0=/m/x.mp3\nMusicList1=/m/ok.mp3\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    WriteSettings(std::string("OwnMusic=1\n") + c.keys);
    ScriptedPlayback player;
    player.lengths = player_.lengths;
    CCustomMusicDlg dlg(sound_, player);
    dlg.Create(nullptr);
    EXPECT_EQ(player.created.size(), 1u + c.opened);  // the first Create opens nothing
    EXPECT_EQ(dlg.m_nPlayState, CCustomMusicDlg::kStopped);
    EXPECT_EQ(dlg.m_nCurrentTrack, -1);
    EXPECT_EQ(player.plays, 0);
    EXPECT_EQ(dlg.m_bListButtonsEnabled, 1);
    for (int tick = 0; tick < 5; ++tick) {
      sound_.m_bMusicActive = 0;
      dlg.OnTimer(CCustomMusicDlg::kPollTimer);
      EXPECT_EQ(sound_.m_bMusicActive, 1);
    }
    EXPECT_EQ(player.created.size(), 1u + c.opened);  // no retry on every poll
  }
}

TEST_F(PlayListTest, MusicSwitchSetsTheFlagAtTheFirstPoll) {
  player_.lengths = {{"/m/a.mp3", 1000}};
  struct Case {
    const char* own;
    unsigned char active;
    int state;
  } cases[] = {
      {"OwnMusic=0\n", 0, CCustomMusicDlg::kNotStarted},
      {"", 0, CCustomMusicDlg::kNotStarted},
      {"OwnMusic=2\n", 0, CCustomMusicDlg::kNotStarted},
      {"OwnMusic=1\n", 1, CCustomMusicDlg::kPlaying},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.own);
    WriteSettings(std::string(c.own) + "MusicSum=1\nMusicList0=/m/a.mp3\n");
    ScriptedPlayback player;
    player.lengths = player_.lengths;
    CCustomMusicDlg dlg(sound_, player);
    sound_.m_bMusicActive = 1;
    dlg.Create(nullptr);
    EXPECT_EQ(sound_.m_bMusicActive, 1);  // untouched until the first poll
    dlg.OnTimer(CCustomMusicDlg::kPollTimer);
    EXPECT_EQ(sound_.m_bMusicActive, c.active);
    EXPECT_EQ(dlg.m_nPlayState, c.state);
    EXPECT_EQ(player.playing, c.active == 1);
  }
  // With the music on and an empty list nothing plays, and the ambient sound stays silent.
  WriteSettings("OwnMusic=1\nMusicSum=0\nMusicList0=/m/a.mp3\n");
  CCustomMusicDlg dlg(sound_, player_);
  dlg.Create(nullptr);
  dlg.OnTimer(CCustomMusicDlg::kPollTimer);
  EXPECT_EQ(sound_.m_bMusicActive, 1);
  EXPECT_EQ(player_.plays, 0);
}

TEST_F(PlayListTest, VolumeComesFromTheApplicationProfile) {
  WriteText(folder_ + "profile.ini", "[Settings]\nVolume=250\n");
  WriteSettings("OwnMusic=1\nMusicSum=1\nMusicList0=/m/a.mp3\n");
  player_.lengths = {{"/m/a.mp3", 1000}};
  CCustomMusicDlg dlg(sound_, player_);
  dlg.Create(nullptr);
  EXPECT_EQ(dlg.m_nMusicVolume, 250);
  EXPECT_EQ(player_.volume, 250);
}

TEST_F(PlayListTest, EveryIndexBelowTheBoundedCountIsATrack) {
  const std::string far = std::to_string(kMaxListEntries + 5);
  struct Case {
    std::string keys;
    int count;
    std::vector<std::pair<int, std::string>> entries;  // some entries and their texts
  } cases[] = {
      {"MusicSum=2000000000\nMusicList0=/a\nMusicList1=/b\n",
       kMaxListEntries,
       {{0, "/a"}, {1, "/b"}, {2, ""}, {kMaxListEntries - 1, ""}}},
      {"MusicSum=3\nMusicList0=/a\nMusicList2=/c\n", 3, {{1, ""}, {2, "/c"}}},
      // Missing keys at the end are tracks with empty names too.
      {"MusicSum=5\nMusicList0=/a\nMusicList1=/b\n", 5, {{1, "/b"}, {2, ""}, {4, ""}}},
      {"MusicSum=2\nMusicList0=/a\nMusicList1=/b\nMusicList2=/c\n", 2, {}},
      {"MusicSum=0\nMusicList0=/a\n", 0, {}},
      {"MusicSum=-4\nMusicList0=/a\n", 0, {}},
      {"MusicSum=9\n", 9, {{0, ""}, {8, ""}}},
      // Keys are found whatever their case; a padded index is another key.
      {"MusicSum=2\nmusiclist1=/b\nMusicList00=/z\n", 2, {{0, ""}, {1, "/b"}}},
      // The first of duplicated keys counts, even when it is empty, and only the first
      // section of the name is read.
      {"MusicSum=3\nMusicList1=\nMusicList1=/dup\n MusicList0 = /a \n[Other]\nMusicList2=/o\n"
       "[Custom Settings]\nMusicList2=/later\n",
       3,
       {{0, "/a"}, {1, ""}, {2, ""}}},
      {"MusicSum=" + far + "\nMusicList" + std::to_string(kMaxListEntries - 1) + "=/last\n" +
           "MusicList" + std::to_string(kMaxListEntries) + "=/beyond\n",
       kMaxListEntries,
       {{0, ""}, {kMaxListEntries - 1, "/last"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.substr(0, 60));
    WriteSettings(c.keys);
    CCustomMusicDlg dlg(sound_, player_);
    dlg.Create(nullptr);
    ASSERT_EQ(dlg.TrackCount(), c.count);
    ASSERT_EQ(dlg.m_tracks.size(), static_cast<size_t>(c.count));
    EXPECT_LE(dlg.m_tracks.capacity(), static_cast<size_t>(2 * kMaxListEntries));
    for (const auto& [index, text] : c.entries) EXPECT_EQ(dlg.m_tracks[index], text);
  }
}

TEST_F(PlayListTest, RandomDrawsAmongEveryIndexBelowTheCount) {
  // Three tracks, the third without a key: Random draws it too, finds that it does not play
  // and draws again among the others.
  player_.lengths = {{"/m/a.mp3", 1000}, {"/m/b.mp3", 1000}};
  WriteSettings(
      "OwnMusic=1\nRandomMusic=1\nMusicSum=3\nMusicList0=/m/a.mp3\nMusicList1=/m/b.mp3\n");
  CCustomMusicDlg dlg(sound_, player_);
  dlg.Create(nullptr);
  ASSERT_EQ(dlg.TrackCount(), 3);
  int emptyTried = 0;
  for (int i = 0; i < 60; ++i) {
    player_.created.clear();
    player_.Finish();
    dlg.OnTimer(CCustomMusicDlg::kPollTimer);
    ASSERT_EQ(dlg.m_nPlayState, CCustomMusicDlg::kPlaying);
    EXPECT_NE(player_.file(), "");
    for (const std::string& f : player_.created) emptyTried += f.empty();
  }
  EXPECT_GT(emptyTried, 5) << "about a third of the draws fall on the third track";
}

TEST_F(PlayListTest, LongPathsAreCutTo127Characters) {
  const std::string path = "/" + std::string(199, 'p');
  WriteSettings("MusicSum=1\nMusicList0=" + path + "\n");
  CCustomMusicDlg dlg(sound_, player_);
  dlg.Create(nullptr);
  ASSERT_EQ(dlg.TrackCount(), 1);
  EXPECT_EQ(dlg.m_tracks[0], path.substr(0, 127));
}

}  // namespace
