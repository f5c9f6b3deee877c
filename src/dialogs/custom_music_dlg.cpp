// CCustomMusicDlg: loading the play list, choosing and opening tracks, and the poll.
#include "dialogs/custom_music_dlg.h"

#include <utility>

#include "dialogs/indexed_list.h"
#include "platform/os/rand.h"
#include "platform/toolkit/create_struct.h"
#include "settings/settings_file.h"

namespace {
constexpr const char* kSection = "Custom Settings";

// The list's flags count only when they are exactly 1.
unsigned char FlagOf(const SettingsFile& file, const char* key) {
  return file.ReadInt(kSection, key) == 1 ? 1 : 0;
}
}  // namespace

CCustomMusicDlg::CCustomMusicDlg(CSoundChoice& sound)
    : m_sound(sound), m_ownPlayback(m_player), m_pPlayback(&m_ownPlayback), m_hostWindow(*this) {}

CCustomMusicDlg::CCustomMusicDlg(CSoundChoice& sound, MusicPlayback& playback)
    : m_sound(sound), m_ownPlayback(m_player), m_pPlayback(&playback), m_hostWindow(*this) {}

CCustomMusicDlg::~CCustomMusicDlg() {
  m_hostWindow.DestroyWindow();
  m_pPlayback->Stop();
  m_pPlayback->Close();
}

bool CCustomMusicDlg::Create(plat::Window* parent) {
  if (parent && parent->IsCreated()) {
    m_hostWindow.Create(std::string(), plat::kStyleChild, plat::Rect{}, parent, kPlayerHostId);
  }
  return OnInitDialog();
}

bool CCustomMusicDlg::OnInitDialog() {
  m_bMusicOn = 0;
  m_bRandom = 0;
  m_bRepeatAll = 0;
  m_bRepeatOne = 1;
  SetModeRepeatOne();
  m_nMusicVolume = m_profile.GetVolume();
  m_pPlayback->SetParentWindow(&m_hostWindow);
  m_pPlayback->Create();  // no file named yet: opens nothing
  m_pPlayback->SetVolume(m_nMusicVolume);
  LoadPlayList();
  m_bPolling = m_hostWindow.IsCreated() && m_hostWindow.SetTimer(kPollTimer, kPollPeriodMs);
  return true;
}

void CCustomMusicDlg::HostWindow::OnTimer(uintptr_t id) {
  m_owner.OnTimer(id);
  plat::Window::OnTimer(id);
}

void CCustomMusicDlg::OnTimer(uintptr_t /*id*/) {
  m_sound.SetMusicActive(m_bMusicOn != 0);
  if (m_nPlayState != kPlaying) return;
  m_nPosition = m_pPlayback->GetPosition();
  if (m_pPlayback->CanPlay() && m_nPosition == m_pPlayback->GetLength()) {
    OpenTrack(0);
    StartPlayback();
  }
}

void CCustomMusicDlg::LoadPlayList() {
  RemoveAllTracks();
  SettingsFile file;
  m_bRandom = FlagOf(file, "RandomMusic");
  m_bRepeatAll = FlagOf(file, "CycMusic");
  m_bRepeatOne = FlagOf(file, "RepeatMusic");
  m_bMusicOn = FlagOf(file, "OwnMusic");
  const int count = file.ReadInt(kSection, "MusicSum");
  for (std::string& path : ReadIndexedList(file, kSection, "MusicList", count)) {
    AppendTrack(path);
  }
  if (!m_bRandom && !m_bRepeatAll && !m_bRepeatOne) m_bRepeatOne = 1;
  // Several modes switched on: Random wins over Repeat All, Repeat All over Repeat One.
  if (m_bRandom) SetModeRandom();
  if (m_bRepeatAll) SetModeRepeatAll();
  if (m_bRepeatOne) SetModeRepeatOne();
  if (count > 0 && m_bMusicOn) PlayFromList();
}

void CCustomMusicDlg::RemoveAllTracks() { m_tracks.clear(); }

void CCustomMusicDlg::AppendTrack(const std::string& path) { m_tracks.push_back(path); }

void CCustomMusicDlg::PlayFromList() {
  OpenTrack(0);
  StartPlayback();
}

int CCustomMusicDlg::ChooseTrack(int start) const {
  const int n = TrackCount();
  switch (m_nPlayMode) {
    case kRepeatAll:
      if (m_nPlayState != kPlaying) return 0;
      return m_nCurrentTrack + 1 >= n ? 0 : m_nCurrentTrack + 1;
    case kRandom:
      return plat::Rand() % n;
    default:
      return m_nPlayState == kPlaying ? m_nCurrentTrack : start;
  }
}

bool CCustomMusicDlg::TryTrack(int track) {
  m_nCurrentTrack = track;
  m_pPlayback->Stop();
  m_pPlayback->Close();
  m_pPlayback->SetFileName(m_tracks[static_cast<std::size_t>(track)]);
  m_pPlayback->Create();
  return m_pPlayback->CanPlay();
}

void CCustomMusicDlg::OpenTrack(int start) {
  const int n = TrackCount();
  if (n <= 0) return;
  int track = ChooseTrack(start);
  if (track < 0 || track >= n) track = 0;
  // A track that cannot be played (a missing file, an empty name, a format we do not know)
  // is passed over, or it would hold the list on itself for the rest of the run: Repeat All
  // goes on in order, Random draws again among the tracks not tried yet. Each track is tried
  // once at most; when none plays, or Repeat One's only track does not, playback stops.
  bool playable = TryTrack(track);
  std::vector<int> untried;
  for (int tries = 1; !playable && m_nPlayMode != kRepeatOne && tries < n; ++tries) {
    if (m_nPlayMode == kRepeatAll) {
      track = track + 1 >= n ? 0 : track + 1;
    } else {
      if (untried.empty()) {
        untried.reserve(static_cast<std::size_t>(n - 1));
        for (int i = 0; i < n; ++i) {
          if (i != track) untried.push_back(i);
        }
      }
      const std::size_t pick = static_cast<std::size_t>(plat::Rand()) % untried.size();
      track = untried[pick];
      untried[pick] = untried.back();
      untried.pop_back();
    }
    playable = TryTrack(track);
  }
  if (!playable) StopPlayback();
  m_pPlayback->Seek(0);
  m_pPlayback->SetVolume(m_nMusicVolume);
}

void CCustomMusicDlg::StartPlayback() {
  // Nothing to play, or the last OpenTrack found no track that plays: stay stopped.
  if (TrackCount() <= 0 || !m_pPlayback->CanPlay()) return;
  m_nPlayState = kPlaying;
  m_pPlayback->Play();
  m_bListButtonsEnabled = 0;
  m_bMusicOn = 1;
}

void CCustomMusicDlg::StopPlayback() {
  m_nPlayState = kStopped;
  m_pPlayback->Stop();
  m_pPlayback->Seek(0);
  m_nCurrentTrack = -1;
  m_bListButtonsEnabled = 1;
}

void CCustomMusicDlg::SetPlayMode(PlayMode mode) {
  m_nPlayMode = mode;
  m_bRepeatOne = mode == kRepeatOne ? 1 : 0;
  m_bRepeatAll = mode == kRepeatAll ? 1 : 0;
  m_bRandom = mode == kRandom ? 1 : 0;
}
