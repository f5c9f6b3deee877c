// ReadIndexedList over one parse of the settings file.
#include "dialogs/indexed_list.h"

#include <algorithm>

std::vector<std::string> ReadIndexedList(const SettingsFile& file, const char* section,
                                         const char* prefix, int count) {
  std::vector<std::string> entries;
  const int bounded = std::min(count, kMaxListEntries);
  int present = 0;  // entries up to and including the last present key
  for (int i = 0; i < bounded; ++i) {
    std::string text = file.ReadText(section, IndexedKey(prefix, i).c_str());
    if (text.empty()) continue;
    entries.resize(static_cast<std::size_t>(i));
    entries.push_back(std::move(text));
    present = i + 1;
  }
  entries.resize(static_cast<std::size_t>(present));
  return entries;
}
