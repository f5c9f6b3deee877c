// An empty resource table, used until the generated one is built.
#include "embedded_resources.h"

const plat::ResourceEntry* EmbeddedResources(std::size_t* count) {
  *count = 0;
  return nullptr;
}
