// The process-wide resource table and its lookup.
#include "platform/os/resources.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace plat {
namespace {
const ResourceEntry* g_table = nullptr;
std::size_t g_count = 0;
bool g_inExecutable = false;
}  // namespace

void Resources::Install(const ResourceEntry* table, std::size_t count, bool inExecutable) {
  g_table = table;
  g_count = table ? count : 0;
  g_inExecutable = table && inExecutable;
}

const ResourceEntry* Resources::Find(const char* type, int id) {
  if (!type) return nullptr;
  for (std::size_t i = 0; i < g_count; ++i) {
    if (g_table[i].id == id && std::strcmp(g_table[i].type, type) == 0) return &g_table[i];
  }
  return nullptr;
}

void Resources::Release(const ResourceEntry* entry) {
  // On anonymous memory MADV_DONTNEED would zero the bytes: only pages of the file qualify.
  if (!g_inExecutable || !entry || !entry->data) return;
  const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(entry->data);
  // Whole pages inside the payload only: the bytes around it may be in use.
  const std::uintptr_t first = (begin + page - 1) / page * page;
  const std::uintptr_t end = (begin + entry->size) / page * page;
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

}  // namespace plat
