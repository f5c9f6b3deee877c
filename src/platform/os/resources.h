// Resources compiled into the executable, looked up by type and numeric id.
#pragma once
#include <cstddef>

namespace plat {

struct ResourceEntry {
  const char* type;           // resource type, e.g. "RCAD", "BITMAP", "ICON"
  int id;                     // numeric id
  int language;               // language id the resource was packed with
  const unsigned char* data;  // payload bytes
  std::size_t size;           // payload length in bytes
};

class Resources {
 public:
  // Makes a table the process-wide source of resources (the table must outlive its use).
  // `inExecutable` says the payloads are read-only data of the executable file, whose
  // memory Release may hand back.
  static void Install(const ResourceEntry* table, std::size_t count, bool inExecutable = false);
  // The entry of that type (compared exactly) and id, whatever its language; null when absent.
  static const ResourceEntry* Find(const char* type, int id);
  // Drops the memory the entry's payload holds once it has been read, for a table in the
  // executable (otherwise nothing happens): the bytes stay the same and are read again from
  // the file when next touched.
  static void Release(const ResourceEntry* entry);
};

}  // namespace plat
