// The table of resources compiled into the executable (generated at build time).
#pragma once
#include <cstddef>

#include "platform/os/resources.h"

// Returns the embedded table and stores its length in *count.
const plat::ResourceEntry* EmbeddedResources(std::size_t* count);
