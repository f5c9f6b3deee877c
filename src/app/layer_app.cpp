// CLayerApp: the settings made read only, a scratch folder for the built-in pictures and sound
// for the whole run (outputs plugged in later build their scenes from it too), then the host
// served until the end.
#include "app/layer_app.h"

#include "app/saver_scratch.h"
#include "audio/ambient_sound.h"
#include "platform/os/log.h"
#include "platform/os/scratch_folder.h"
#include "settings/settings_file.h"

namespace {

constexpr const char* kAppId = "quillfin";

plat::WaylandHost::Role HostRole(const RunChoice& choice) {
  return choice.wallpaper ? plat::WaylandHost::Role::kWallpaper : plat::WaylandHost::Role::kSaver;
}

}  // namespace

CLayerApp::CLayerApp(const RunChoice& choice)
    : m_choice(choice), m_host(HostRole(choice), m_surfaces, kAppId) {
  m_surfaces.StopOnEnd(&m_host);
}

bool CLayerApp::Connect(std::string* error) { return m_host.Connect(error); }

int CLayerApp::Main() {
  SetSettingsReadOnly(true);
  plat::ScratchFolder scratch;
  UseSaverScratch(&scratch);
  const bool sound = !m_choice.wallpaper && m_choice.sound != SaverSound::kOff;
  if (sound) StartAmbientSound();
  std::string error;
  const bool ran = m_host.Run(&error);
  if (sound) StopAmbientSound();
  if (!ran) {
    plat::Log("%s", error.c_str());
    return 1;
  }
  return 0;
}
