// GetWindowsFolder: the platform folder, looked up once per run for everything that keeps
// files there (the settings, the unpacked pictures and sound, the profile).
#pragma once
#include <string>

// The platform folder with a trailing '/', or "" when there is none. The first call looks it
// up; a failure is reported then, on standard error and through the report set below (the
// aquarium's one "Error Find TempPath." box), and every later call gives the same answer
// without a word.
std::string GetWindowsFolder();
// What a failed lookup calls after its line on standard error; null (the default) for nothing
// more. The aquarium sets its message box here, so that this lookup, and the settings code
// over it, stay free of any toolkit for the settings program.
void SetWindowsFolderReport(void (*report)());
// This run keeps its files in `folder` (ending in '/'; "" for none) instead of the platform
// folder, with no lookup and no report: a saver copy unpacks the built-in pictures and sound
// into a private folder of its own, so copies started together never share a file.
void UseWindowsFolder(const std::string& folder);
// Tests only: the next call looks the folder up afresh (after a test has changed HOME or
// XDG_CONFIG_HOME).
void ForgetWindowsFolderForTesting();
