// Program entry: the end on signals, the command line and the daemons' variables (a bad one
// stops the program before anything opens), then the embedded resources, and then the
// application, a saver copy in a screensaver daemon's window, or the saver in windows of its
// own: on Wayland the surfaces of the program's own host (and the wallpaper's), elsewhere SDL's.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/aquarium_app.h"
#include "app/command_line.h"
#include "app/layer_app.h"
#include "app/run_mode.h"
#include "app/saver_seed.h"
#include "app/saver_view.h"
#include "app/saver_windows_app.h"
#include "embedded_resources.h"
#include "fish/fish_detail.h"
#include "platform/os/heap_settings.h"
#include "platform/os/log.h"
#include "platform/os/program_path.h"
#include "platform/os/term_signals.h"
#include "platform/toolkit/message_box.h"
#include "res/app_strings.h"
#include "settings/settings_overrides.h"
#include "settings/windows_folder.h"

namespace {
constexpr const char* kSettingsProgram = "quillfin-settings";
}

int main(int argc, char** argv) {
  plat::KeepLargeBlocksInOwnPages();
  // Before any file or folder is made, so that a signal at any moment ends the program without
  // leaving one behind.
  plat::EndOnTermSignals();
  SetWindowsFolderReport(
      [] { plat::MessageBox::Show(nullptr, res::kTempPathError, res::kErrorCaption); });
  CommandLine options;
  std::string error;
  if (!ParseCommandLine(argc, argv, &options, &error)) {
    plat::Log("%s; try --help", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (options.settings) {
    // Comes back only when the settings program could not be started.
    plat::Log("%s", plat::RunInstead(kSettingsProgram).c_str());
    return 1;
  }
  if (options.version) {
    std::puts(VersionText().c_str());
    return 0;
  }
  const RunChoice choice = ChooseRunMode(options, std::getenv("XSCREENSAVER_WINDOW"),
                                         std::getenv("XSCREENSAVER_SAVER_INDEX"));
  if (!choice.warning.empty()) plat::Log("%s", choice.warning.c_str());
  if (!choice.error.empty()) {
    plat::Log("%s", choice.error.c_str());
    return 1;
  }
  if (choice.saver) SeedSaverRandom();
  SetSettingsOverrides(options.scene);
  g_bFullFishMesh = options.fullMesh;

  std::size_t count = 0;
  const plat::ResourceEntry* table = EmbeddedResources(&count);
  plat::Resources::Install(table, count, true);
  if (choice.wallpaper || choice.ownWindows) {
    const SurfaceHost host =
        ChooseSurfaceHost(options, std::getenv("WAYLAND_DISPLAY"), std::getenv("WAYLAND_SOCKET"),
                          std::getenv("SDL_VIDEODRIVER"));
    if (choice.wallpaper && host != SurfaceHost::kWaylandHost) {
      plat::Log(
          "--wallpaper needs a Wayland compositor with layer shell (WAYLAND_DISPLAY is not "
          "set, or SDL_VIDEODRIVER asks for x11)");
      return 1;
    }
    if (host == SurfaceHost::kWaylandHost) {
      CLayerApp layers(choice);
      if (layers.Connect(&error)) return layers.Main();
      if (choice.wallpaper) {
        plat::Log("--wallpaper: %s", error.c_str());
        return 1;
      }
      plat::Log("%s; the saver takes SDL's windows instead", error.c_str());
    }
  }
  if (choice.ownWindows) {
    CSaverWindowsApp saver(options, choice);
    return saver.Main();
  }
  if (choice.saver) {
    CSaverView saver(options, choice);
    return saver.Main();
  }
  CAquariumApp app(options);
  return app.Main();
}
