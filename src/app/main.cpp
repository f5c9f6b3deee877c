// Program entry: installs the embedded resources and runs the application.
#include "app/aquarium_app.h"
#include "embedded_resources.h"

int main() {
  std::size_t count = 0;
  const plat::ResourceEntry* table = EmbeddedResources(&count);
  plat::Resources::Install(table, count, true);
  CAquariumApp app;
  return app.Main();
}
