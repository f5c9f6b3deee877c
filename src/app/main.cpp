// Program entry: installs the embedded resources and runs the application.
#include "embedded_resources.h"

int main() {
  std::size_t count = 0;
  const plat::ResourceEntry* table = EmbeddedResources(&count);
  plat::Resources::Install(table, count);
  return 0;
}
