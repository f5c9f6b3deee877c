// CAppProfile: profile.ini beside the settings file stands in for the application profile.
#include "settings/app_profile.h"

#include <string>

#include "platform/os/profile.h"
#include "settings/windows_folder.h"

namespace {
constexpr int kDefaultVolume = 1000;
}

CAppProfile::CAppProfile() = default;

CAppProfile::~CAppProfile() = default;

int CAppProfile::GetVolume() const {
  // A missing platform folder means no profile, hence the default.
  const std::string folder = GetWindowsFolder();
  if (folder.empty()) return kDefaultVolume;
  return plat::Profile::ReadInt(folder + "profile.ini", "Settings", "Volume", kDefaultVolume);
}
