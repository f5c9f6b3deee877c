// CCustomMusicDlg: the hidden music play list player. It reads the play list and its mode
// from the settings file, plays the tracks in turn on a 200 ms poll, and tells the view's
// CSoundChoice whether the user's own music keeps the ambient sound silent.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "audio/music_player.h"
#include "audio/sound_choice.h"
#include "dialogs/music_playback.h"
#include "platform/toolkit/window.h"
#include "settings/app_profile.h"

class CCustomMusicDlg {
 public:
  static constexpr uintptr_t kPollTimer = 1;
  static constexpr uint32_t kPollPeriodMs = 200;
  // The hidden window that parents the media player and owns the poll timer.
  static constexpr int kPlayerHostId = 1034;

  enum PlayState { kPlaying = 0, kNotStarted = 1, kStopped = 2 };
  enum PlayMode { kRepeatOne = 0, kRepeatAll = 1, kRandom = 2 };

  // Plays through m_player and tells `sound`, which must outlive the dialog, whether the music
  // is on.
  explicit CCustomMusicDlg(CSoundChoice& sound);
  // Plays through `playback` instead, which must outlive the dialog too.
  CCustomMusicDlg(CSoundChoice& sound, MusicPlayback& playback);
  ~CCustomMusicDlg();
  CCustomMusicDlg(const CCustomMusicDlg&) = delete;
  CCustomMusicDlg& operator=(const CCustomMusicDlg&) = delete;

  // Makes the hidden host window below `parent` (when parent is a window already), then runs
  // OnInitDialog. Without a host window the list is still read and the first track started,
  // but nothing polls it.
  bool Create(plat::Window* parent);
  bool OnInitDialog();
  // One poll: the music flag for the sound choice, and the next track when the current one has
  // ended.
  void OnTimer(uintptr_t id);

  void LoadPlayList();
  void RemoveAllTracks();
  void AppendTrack(const std::string& path);
  void PlayFromList();
  // Opens the track the mode and state choose; `start` is the track Repeat One starts from.
  void OpenTrack(int start);
  void StartPlayback();
  void StopPlayback();
  // Sets m_nPlayMode and leaves exactly its box checked.
  void SetPlayMode(PlayMode mode);
  void SetModeRepeatOne() { SetPlayMode(kRepeatOne); }
  void SetModeRepeatAll() { SetPlayMode(kRepeatAll); }
  void SetModeRandom() { SetPlayMode(kRandom); }
  // Tracks in the play list.
  int TrackCount() const { return static_cast<int>(m_tracks.size()); }

  int m_nPlayState = kNotStarted;
  int m_nCurrentTrack = -1;
  int m_nPlayMode = kRepeatOne;
  int m_nMusicVolume = 1000;
  int m_nPosition = 0;
  CMusicPlayer m_player;
  CAppProfile m_profile;

  // The switch and the mode boxes of the dialog, which is never shown.
  unsigned char m_bMusicOn = 0;
  unsigned char m_bRepeatOne = 1;
  unsigned char m_bRepeatAll = 0;
  unsigned char m_bRandom = 0;
  // Whether the list's buttons (add, remove, remove all, play) would take clicks.
  unsigned char m_bListButtonsEnabled = 1;
  // The play list: full paths in play order.
  std::vector<std::string> m_tracks;

 private:
  class HostWindow : public plat::Window {
   public:
    explicit HostWindow(CCustomMusicDlg& owner) : m_owner(owner) {}

   protected:
    void OnTimer(uintptr_t id) override;

   private:
    CCustomMusicDlg& m_owner;
  };

  // Stops and closes the current track and opens `track`; true when it can be played.
  bool TryTrack(int track);
  // The first choice of OpenTrack, before any track has been found unplayable.
  int ChooseTrack(int start) const;

  CSoundChoice& m_sound;
  CMusicPlayerPlayback m_ownPlayback;
  MusicPlayback* m_pPlayback;
  bool m_bPolling = false;
  HostWindow m_hostWindow;  // last: it goes first, taking its timer with it
};
