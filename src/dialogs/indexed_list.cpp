// ReadIndexedList over one pass through the list's section.
#include "dialogs/indexed_list.h"

#include <algorithm>
#include <cstring>

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The index i when `key` names prefix + i as IndexedKey writes it (any case, no leading
// zeros) with i below `limit`; -1 otherwise.
int IndexOf(const std::string& key, const char* prefix, int limit) {
  const std::size_t n = std::strlen(prefix);
  if (key.size() <= n || key.size() > n + 5) return -1;  // limit has at most five digits
  for (std::size_t i = 0; i < n; ++i) {
    if (Lower(key[i]) != Lower(prefix[i])) return -1;
  }
  if (key[n] == '0' && key.size() > n + 1) return -1;
  int index = 0;
  for (std::size_t i = n; i < key.size(); ++i) {
    if (key[i] < '0' || key[i] > '9') return -1;
    index = index * 10 + (key[i] - '0');
  }
  return index < limit ? index : -1;
}

}  // namespace

std::vector<std::string> ReadIndexedList(const SettingsFile& file, const char* section,
                                         const char* prefix, int count) {
  const int bounded = std::min(count, kMaxListEntries);
  if (bounded <= 0) return {};
  std::vector<std::string> entries(static_cast<std::size_t>(bounded));
  std::vector<char> seen(static_cast<std::size_t>(bounded), 0);
  // One pass over the section, so a long list costs no more than reading it once. As with a
  // read of one key, the first of duplicated keys counts.
  file.ForEachKey(section, [&](const std::string& key, const std::string& value) {
    const int index = IndexOf(key, prefix, bounded);
    if (index < 0 || seen[static_cast<std::size_t>(index)]) return;
    seen[static_cast<std::size_t>(index)] = 1;
    entries[static_cast<std::size_t>(index)] = value;
  });
  return entries;
}
