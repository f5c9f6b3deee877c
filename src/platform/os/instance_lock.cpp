// InstanceLock: flock on a close-on-exec lock file in $XDG_RUNTIME_DIR.
#include "platform/os/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <utility>

#include "platform/os/folders.h"

namespace plat {

std::string InstanceLock::PathFor(const std::string& name) {
  const std::string folder = Folders::RuntimeFolder();
  if (folder.empty()) return std::string();
  std::string file;
  for (char c : name) {
    const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_' || c == '.';
    file += safe ? c : '_';
  }
  // An empty name gives "_.lock" and ".x" gives "_.x.lock", so the lock file is never hidden.
  if (file.empty() || file[0] == '.') file.insert(file.begin(), '_');
  return folder + file + ".lock";
}

bool InstanceLock::Acquire(const std::string& name) {
  alreadyExists_ = false;
  // One object holds one lock: once it has it, a further call succeeds whatever `name` says.
  if (fd_.Valid()) return true;
  const std::string path = PathFor(name);
  if (path.empty()) return false;
  // Held in a local until the lock is taken, so a failed attempt closes it on return. O_NOFOLLOW
  // makes open fail on a symbolic link.
  Fd fd(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd.Valid()) return false;
  int rc;
  do {
    rc = flock(fd.Get(), LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    alreadyExists_ = errno == EWOULDBLOCK;
    return false;
  }
  // The lock lasts as long as this descriptor stays open.
  fd_ = std::move(fd);
  return true;
}

}  // namespace plat
