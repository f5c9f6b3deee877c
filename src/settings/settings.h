// The settings file: its path, the process-wide settings values and the start-up load.
#pragma once
#include <string>
#include <vector>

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
