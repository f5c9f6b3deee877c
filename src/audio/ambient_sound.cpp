// StartAmbientSound and the music/ambient flags.
#include "audio/ambient_sound.h"

unsigned char g_bMusicActive = 1;
int g_bAmbientPending = 1;

void StartAmbientSound() {}
void StopAmbientSound() {}
