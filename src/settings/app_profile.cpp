// CAppProfile: profile.ini beside the settings file stands in for the application profile.
#include "settings/app_profile.h"

#include <string>

#include "platform/folders.h"
#include "platform/profile.h"

namespace {
constexpr int kDefaultVolume = 1000;
}

CAppProfile::CAppProfile(plat::App* pApp) : m_pApp(pApp) {}

CAppProfile::~CAppProfile() = default;

int CAppProfile::GetVolume() const {
  // A missing platform folder means no profile, hence the default, and no error box: the
  // settings file already reports that.
  std::string folder = plat::Folders::PlatformFolder();
  if (folder.empty()) return kDefaultVolume;
  return plat::Profile::ReadInt(folder + "profile.ini", "Settings", "Volume", kDefaultVolume);
}
