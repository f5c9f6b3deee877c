// CSoundChoice: whether the built-in ambient sound or the user's own music plays.
#pragma once

// The music player tells it whether the user's music is on; the view's frame timer asks it on
// every tick, which starts the ambient sound when the music is off and stops it while the music
// is on.
class CSoundChoice {
 public:
  // The user's own music is on (true) or off: from the music player's every poll.
  void SetMusicActive(bool active) { m_bMusicActive = active ? 1 : 0; }
  // One tick: while the music is active, the ambient sound is stopped (on every tick) and kept
  // pending; otherwise a pending ambient sound is started, once.
  void OnTick();

  // The user's music plays; set until the music player's first poll says otherwise.
  unsigned char m_bMusicActive = 1;
  // The ambient sound is to start once the music stops.
  int m_bAmbientPending = 1;
};
