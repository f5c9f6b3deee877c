// ScratchFolder: mkdtemp for the folder; its removal reads the folder's entries through the
// descriptor kept open since then, with system calls only, so a signal handler can run it.
#include "platform/scratch_folder.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

#include "platform/folders.h"

namespace plat {
namespace {

// The folder that exists now: what the signal handler removes.
volatile sig_atomic_t g_folderFd = -1;
char g_folderPath[PATH_MAX];

// The kernel's directory record for getdents64.
struct DirEntry64 {
  unsigned long long ino;
  long long off;
  unsigned short reclen;
  unsigned char type;
  char name[1];
};

}  // namespace

bool ScratchFolder::Create() {
  if (g_folderFd >= 0) return false;
  const std::string temp = Folders::TempPath();
  if (temp.empty()) return false;
  std::string pattern = temp + "quillfin-XXXXXX";
  if (pattern.size() >= sizeof g_folderPath) return false;
  if (!mkdtemp(&pattern[0])) return false;
  const int fd = open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    rmdir(pattern.c_str());
    return false;
  }
  std::memcpy(g_folderPath, pattern.c_str(), pattern.size() + 1);
  g_folderFd = fd;
  path_ = pattern + "/";
  return true;
}

void ScratchFolder::Remove() {
  if (path_.empty()) return;
  // Unless RemoveCurrent took it already, and another has been made since.
  if (g_folderFd >= 0 && path_ == std::string(g_folderPath) + "/") RemoveCurrent();
  path_.clear();
}

void ScratchFolder::RemoveCurrent() {
  const int fd = g_folderFd;
  if (fd < 0) return;
  g_folderFd = -1;
  // Deleting entries while reading them may make the kernel skip some; read again from the
  // start until a pass finds nothing left.
  for (bool removed = true; removed;) {
    removed = false;
    lseek(fd, 0, SEEK_SET);
    alignas(8) char buffer[4096];
    long got;
    while ((got = syscall(SYS_getdents64, fd, buffer, sizeof buffer)) > 0) {
      for (long at = 0; at < got;) {
        const DirEntry64* entry = reinterpret_cast<const DirEntry64*>(buffer + at);
        at += entry->reclen;
        const char* name = entry->name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
        if (unlinkat(fd, name, 0) == 0) removed = true;
      }
    }
  }
  close(fd);
  rmdir(g_folderPath);
}

}  // namespace plat
