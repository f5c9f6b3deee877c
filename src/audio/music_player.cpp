// CMusicPlayer over the platform's media player.
#include "audio/music_player.h"

#include "platform/audio/media_player.h"
#include "platform/os/log.h"

// Forwards playback calls to one owned media player, which Create builds for the name stored by
// SetFileName. Before Create, playback calls do nothing and position and length read 0.
CMusicPlayer::CMusicPlayer() = default;

CMusicPlayer::~CMusicPlayer() {
  m_pMedia.reset();
  m_strFile.clear();
}

void CMusicPlayer::SetParentWindow(plat::Window* parent) { m_hParent = parent; }

void CMusicPlayer::SetFileName(const std::string& path) { m_strFile = path; }

plat::MediaPlayer* CMusicPlayer::Create() {
  // The caller has stopped and closed the previous file; only one player exists at a time.
  m_pMedia.reset();
  // Resetting straight to the new player would construct it before the old one is destroyed, so
  // two would briefly exist.
  m_pMedia.reset(new plat::MediaPlayer);
  m_bCanPlay = 0;
  if (!m_strFile.empty()) {
    if (m_pMedia->Open(m_strFile)) {
      m_bCanPlay = 1;
    } else {
      // A failed open still returns a non-null player; only m_bCanPlay, left at 0, tells the
      // caller.
      plat::Log("cannot play \"%s\": %s", m_strFile.c_str(), m_pMedia->Error().c_str());
    }
  }
  // Overwrites any volume stored earlier, so SetVolume must follow Create to affect the new
  // player.
  m_nVolume = m_pMedia->Volume();
  return m_pMedia.get();
}

void CMusicPlayer::Play() {
  if (m_pMedia) m_pMedia->Play();
}

void CMusicPlayer::Stop() {
  if (m_pMedia) m_pMedia->Stop();
}

void CMusicPlayer::Close() {
  if (m_pMedia) m_pMedia->Close();
}

void CMusicPlayer::Seek(int position) {
  if (m_pMedia) m_pMedia->Seek(position);
}

int CMusicPlayer::GetPosition() { return m_pMedia ? m_pMedia->Position() : 0; }

int CMusicPlayer::GetLength() { return m_pMedia ? m_pMedia->Length() : 0; }

void CMusicPlayer::SetVolume(int volume) {
  m_nVolume = volume;
  if (m_pMedia) m_pMedia->SetVolume(volume);
}

int CMusicPlayer::GetVolume() { return m_nVolume; }
