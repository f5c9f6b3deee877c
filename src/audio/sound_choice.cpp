// CSoundChoice: the tick's choice between stopping and starting the ambient sound.
#include "audio/sound_choice.h"

#include "audio/ambient_sound.h"

void CSoundChoice::OnTick() {
  if (m_bMusicActive) {
    m_bAmbientPending = 1;
    StopAmbientSound();
  } else if (m_bAmbientPending) {
    // Cleared first: starting the sound may show a modal error box, under which the timer
    // keeps ticking, and a tick must not start the sound (and its box) again.
    m_bAmbientPending = 0;
    StartAmbientSound();
  }
}
