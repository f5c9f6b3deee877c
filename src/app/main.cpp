// Program entry: the command line first (a bad one stops the program before anything opens),
// then the embedded resources and the application.
#include <cstdio>
#include <string>

#include "app/aquarium_app.h"
#include "app/command_line.h"
#include "embedded_resources.h"
#include "platform/log.h"
#include "settings/settings_overrides.h"

int main(int argc, char** argv) {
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
  if (options.version) {
    std::puts(VersionText().c_str());
    return 0;
  }
  SetSettingsOverrides(options.scene);

  std::size_t count = 0;
  const plat::ResourceEntry* table = EmbeddedResources(&count);
  plat::Resources::Install(table, count, true);
  CAquariumApp app(options);
  return app.Main();
}
