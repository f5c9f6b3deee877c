// The built-in ambient sound and the two flags that keep it apart from the user's music.
#pragma once

extern unsigned char g_bMusicActive;
extern int g_bAmbientPending;

// Unpacks the built-in sound, sets the volume from YINLIANG and loops it.
void StartAmbientSound();
// Stops the looping ambient sound (if any).
void StopAmbientSound();
