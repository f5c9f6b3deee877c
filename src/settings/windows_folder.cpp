// GetWindowsFolder: one lookup of the platform folder per run, and one report when it fails.
#include "settings/windows_folder.h"

#include <optional>

#include "platform/os/folders.h"
#include "platform/os/log.h"

namespace {

std::optional<std::string>& LookedUp() {
  static std::optional<std::string> folder;
  return folder;
}

void (*g_pfnReport)() = nullptr;

}  // namespace

std::string GetWindowsFolder() {
  std::optional<std::string>& folder = LookedUp();
  if (folder) return *folder;
  // Stored before the box: timers keep running under its modal loop, and a save or a sound
  // that asks meanwhile must get the answer, not a second box.
  folder = plat::Folders::PlatformFolder();
  if (folder->empty()) {
    plat::Log(
        "Error Find TempPath. (no platform folder: check HOME and XDG_CONFIG_HOME); the "
        "settings are kept in memory for this run only, and the built-in pictures and sound "
        "are left out");
    if (g_pfnReport) g_pfnReport();
  }
  return *folder;
}

void SetWindowsFolderReport(void (*report)()) { g_pfnReport = report; }

void UseWindowsFolder(const std::string& folder) { LookedUp() = folder; }

void ForgetWindowsFolderForTesting() { LookedUp().reset(); }
