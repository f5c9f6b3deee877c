// UseSaverScratch: the scratch folder made, and the run's files pointed at it.
#include "app/saver_scratch.h"

#include "platform/os/log.h"
#include "settings/windows_folder.h"

void UseSaverScratch(plat::ScratchFolder* scratch) {
  if (!scratch->Create())
    plat::Log(
        "cannot make a folder in the temporary folder (check TMPDIR): the pictures and "
        "sound are read from memory");
  // An empty path has the pictures read from memory instead of asking for the platform folder.
  UseWindowsFolder(scratch->Path());
}
