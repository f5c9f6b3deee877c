// The process-wide resource table and its lookup.
#include "platform/resources.h"

#include <cstring>

namespace plat {
namespace {
const ResourceEntry* g_table = nullptr;
std::size_t g_count = 0;
}  // namespace

void Resources::Install(const ResourceEntry* table, std::size_t count) {
  g_table = table;
  // A null table counts as empty whatever `count` says, so Find never indexes through null.
  g_count = table ? count : 0;
}

const ResourceEntry* Resources::Find(const char* type, int id) {
  if (!type) return nullptr;
  // Goes in table order: of entries that share type and id but differ in language, the first wins.
  for (std::size_t i = 0; i < g_count; ++i) {
    if (g_table[i].id == id && std::strcmp(g_table[i].type, type) == 0) return &g_table[i];
  }
  return nullptr;
}

}  // namespace plat
