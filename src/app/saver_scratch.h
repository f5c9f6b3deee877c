// UseSaverScratch: where a saver role unpacks the built-in pictures and sound.
#pragma once

#include "platform/os/scratch_folder.h"

// Makes `scratch` and has this run keep its files there rather than in the platform folder, so
// that savers started together never share a file and none is left in the user's folder. When
// the temporary folder has no room for it, says so: the pictures and sound are read from
// memory instead.
void UseSaverScratch(plat::ScratchFolder* scratch);
