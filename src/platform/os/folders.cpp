// The platform folder, the temporary folder and the runtime folder.
#include "platform/os/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace plat {
namespace {

// Follows symbolic links, so a link to a directory counts; a path that stat can't reach counts as
// no directory.
bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// Creates every missing component of path with mode 0700.
bool MakeDirectories(const std::string& path) {
  if (path.empty()) return false;
  // A component ends at each '/' and at the end of the string; starting at 1 keeps the leading '/'
  // out. "/a/b/" gives "/a", "/a/b" and "/a/b/", parents before children as mkdir needs.
  for (std::size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos != path.size() && path[pos] != '/') continue;
    std::string part = path.substr(0, pos);
    if (part.empty() || IsDirectory(part)) continue;
    // EEXIST passes because another process may have made the folder since the check; if a plain
    // file has the name, the final IsDirectory fails.
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return IsDirectory(path);
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  // Reached when HOME is unset or empty. The entry lives in static storage, so its path is
  // returned as a copy.
  struct passwd* pw = getpwuid(getuid());
  if (pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return std::string();
}

}  // namespace

std::string Folders::PlatformFolderPath() {
  std::string base;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative value is treated like an unset one, so the result doesn't depend on the current
  // folder.
  if (config && config[0] == '/') {
    base = config;
  } else {
    std::string home = HomeFolder();
    if (home.empty()) return std::string();
    base = WithSlash(home) + ".config";
  }
  return WithSlash(base) + "quillfin/";
}

std::string Folders::PlatformFolder() {
  const std::string folder = PlatformFolderPath();
  if (!MakeDirectories(folder)) return std::string();
  return folder;
}

std::string Folders::TempPath() {
  const char* tmp = std::getenv("TMPDIR");
  std::string path = (tmp && *tmp) ? tmp : "/tmp";
  if (!IsDirectory(path)) return std::string();
  return WithSlash(path);
}

std::string Folders::RuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // The runtime folder is only used if it exists, while the fallback may create the platform
  // folder, or return empty.
  if (runtime && runtime[0] == '/' && IsDirectory(runtime)) return WithSlash(runtime);
  return PlatformFolder();
}

}  // namespace plat
