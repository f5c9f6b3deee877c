// ReadIndexedList: the numbered keys of a list kept in the settings file ("MusicList0",
// "MusicList1", ...), read with a bound so that an absurd count cannot stall the start.
#pragma once
#include <string>
#include <vector>

#include "settings/settings_file.h"

// Most entries a list takes from the file; far more than anyone keeps, few enough to read at
// once.
constexpr int kMaxListEntries = 10000;

// The texts of prefix0 .. prefix(count - 1), one entry for every index below the count and at
// most kMaxListEntries of them; a missing key gives an empty entry, wherever it is. A count of
// 0 or less gives no entries.
std::vector<std::string> ReadIndexedList(const SettingsFile& file, const char* section,
                                         const char* prefix, int count);
