// The settings file: its path, the process-wide settings values and the start-up load.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "fish/population.h"

class SettingsFile;

// Values of section "Aquarium Settings", named after their keys (blanks become '_').
extern int Show_Water, Show_Light, Show_Terra;
extern int FRONT_GUDING, FRONTCOLOR, FRONT_MANJIANBIAN, FRONT_COLOR1, FRONT_COLOR2;
extern int FRONT_AUTOJIANBIAN, CHECK_LOCKFORE;
extern float LOCKFORE_ROT;
extern int BACK_GUDING, BACKCOLOR, BACK_MANJIANBIAN, BACK_COLOR1, BACK_COLOR2;
extern int BACK_AUTOJIANBIAN, CHECK_LOCKBACK;
extern float LOCKBACK_ROT;
extern int YINLIANG, QIPAONUM, BACKGROUND, FOGNONGDU, LIGHTQIANGDU;
extern int CHECK_VIEWS, VIEWSLEFTRIGHT, VIEWSNEARFAR;

// Key "BackdropPicture" of our own section "Quillfin": the full path of a picture the backdrop
// sheet shows instead of the built-in reef; "" (missing or empty) for the reef. Listed: it is
// also one of the "Custom Images" entries, whose own load reports a picture it cannot take.
extern std::string BackdropPicture;
// Entries of a list in the file that a reader takes at most: far more than anyone keeps, few
// enough that a damaged count cannot stall a start.
constexpr int kMaxListRead = 10000;
extern bool BackdropPictureListed;

// Full path of QuillfinScrSet.ini in GetWindowsFolder (in the platform folder, which is then
// not created, while the settings are read-only); "" when there is no platform folder.
std::string SettingsFilePath();
// Reads "Aquarium Settings" and "Fish Number", writing defaults for missing keys; then the
// run's overrides (settings_overrides.h) replace values in memory. Each key whose text the
// run does not take as written (out of range, not a number, always replaced) is named on
// standard error.
void LoadSettings();
// What the last LoadSettings said of those keys, one line each in file order: the key, its
// text, and what the run uses instead ("Fish0=999 is more than 50; using 50").
const std::vector<std::string>& SettingsNotes();
// The reading rules of "Aquarium Settings" applied to profile, key by key in file order: a
// missing or empty key, or one out of its range, gets its default and a forced key its fixed
// value, both set in profile (to be saved by the caller); the values above are then set.
void LoadAquariumSettings(SettingsFile& profile);
// The ten "Fish Number" counts as the file holds them (unclamped); a missing one becomes a
// random 1..3, set in profile.
void LoadFishNumbers(SettingsFile& profile, int32_t counts[kSpeciesCount]);
// Reads BackdropPicture from profile; a missing key is left missing.
void LoadBackdropPicture(const SettingsFile& profile);
