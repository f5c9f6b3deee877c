// FindProgram over /proc/self/exe and PATH.
#include "platform/os/program_path.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace plat {
namespace {

bool Runnable(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string FindProgram(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return "";
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    std::string folder(self, static_cast<std::size_t>(n));
    folder.erase(folder.rfind('/') + 1);
    if (Runnable(folder + name)) return folder + name;
  }
  const char* path = std::getenv("PATH");
  std::string list = path ? path : "";
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    // An empty entry would mean the current folder, which is nobody's choice here.
    const std::string folder = list.substr(start, end - start);
    if (!folder.empty() && folder[0] == '/' && Runnable(folder + "/" + name))
      return folder + "/" + name;
    start = end + 1;
  }
  return "";
}

std::string RunInstead(const std::string& name) {
  const std::string program = FindProgram(name);
  if (program.empty()) return name + " was not found beside this program or on PATH";
  char* const args[] = {const_cast<char*>(name.c_str()), nullptr};
  execv(program.c_str(), args);
  return program + " could not be started: " + std::strerror(errno);
}

}  // namespace plat
