// The built-in ambient sound (CSoundChoice keeps it apart from the user's music).
#pragma once

// Unpacks the built-in sound, sets the volume from YINLIANG and loops it.
void StartAmbientSound();
// Stops the looping ambient sound (if any).
void StopAmbientSound();
