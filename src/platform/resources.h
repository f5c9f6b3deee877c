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
  static void Install(const ResourceEntry* table, std::size_t count);
  // The entry of that type (compared exactly) and id, whatever its language; null when absent.
  static const ResourceEntry* Find(const char* type, int id);
};

}  // namespace plat
