// GetWindowsFolder: the platform folder, looked up once per run for everything that keeps
// files there (the settings, the unpacked pictures and sound, the profile).
#pragma once
#include <string>

// The platform folder with a trailing '/', or "" when there is none. The first call looks it
// up; a failure is reported then, on standard error and in the one "Error Find TempPath." box,
// and every later call gives the same answer without a word.
std::string GetWindowsFolder();
// Tests only: the next call looks the folder up afresh (after a test has changed HOME or
// XDG_CONFIG_HOME).
void ForgetWindowsFolderForTesting();
