// LoadSettings: the start-up load, which hands the fish counts to the population and then
// applies the run's overrides.
#include "fish/population.h"
#include "platform/os/log.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "settings/settings_overrides.h"

// The whole load works on one parse of the file and saves once at the end, so a start
// never leaves a half-defaulted file behind, whatever stops it.
void LoadSettings() {
  SettingsFile profile;
  LoadAquariumSettings(profile);
  int32_t counts[kSpeciesCount];
  LoadFishNumbers(profile, counts);
  ApplyFishCounts(counts);
  for (const std::string& note : SettingsNotes()) plat::Log("QuillfinScrSet.ini: %s", note.c_str());
  LoadBackdropPicture(profile);
  // A file that cannot be written (or no file at all) leaves the values in memory as they are.
  profile.Save();
  // After the save, so the file keeps its own values.
  ApplySettingsOverrides();
}
