// plat::Log: the prefix, the line break and the single write.
#include "platform/os/log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace plat {
namespace {
constexpr char kPrefix[] = "quillfin: ";
}  // namespace

void Log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string line = kPrefix;
  if (length > 0) {
    const std::size_t start = line.size();
    line.resize(start + static_cast<std::size_t>(length) + 1);
    std::vsnprintf(&line[start], static_cast<std::size_t>(length) + 1, format, again);
    line.pop_back();  // vsnprintf's terminating NUL
  }
  va_end(again);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace plat
