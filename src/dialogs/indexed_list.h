// ReadIndexedList: the numbered keys of a list kept in the settings file ("MusicList0",
// "MusicList1", ...), read with a bound so that an absurd count cannot stall the start.
#pragma once
#include <string>
#include <vector>

#include "settings/settings_file.h"

// Most entries a list takes from the file; far more than anyone keeps, few enough to read at
// once.
constexpr int kMaxListEntries = 10000;

// The texts of prefix0 .. prefix(count - 1), at most kMaxListEntries of them and none past the
// last key that is present: a missing key between present ones gives an empty entry, missing
// keys at the end give none. A count of 0 or less gives no entries.
std::vector<std::string> ReadIndexedList(const SettingsFile& file, const char* section,
                                         const char* prefix, int count);
