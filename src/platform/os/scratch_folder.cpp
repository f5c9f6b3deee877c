// ScratchFolder: mkdtemp for the folder and an flock on a file in it for as long as it lives;
// its removal reads the folder's entries through the descriptor kept open since then, with
// system calls only, so a signal handler can run it. The sweep of stale folders tells a gone
// owner by the lock it no longer holds.
#include "platform/os/scratch_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/os/fd.h"
#include "platform/os/folders.h"

namespace plat {
namespace {

constexpr char kPrefix[] = "quillfin-";
constexpr std::size_t kPrefixLength = sizeof kPrefix - 1;
constexpr std::size_t kRandomLength = 6;  // mkdtemp's XXXXXX
// The owner's lock, held while the folder lives. It is made under the passing name, locked,
// and only then renamed, so a lock file under its own name is always one that was held.
constexpr char kLockName[] = "owner.lock";
constexpr char kNewLockName[] = "owner.lock.new";
// A folder without a lock file whose owner may still be about to lock it.
constexpr time_t kLocklessGraceSeconds = 60;

// The folder that exists now: what the signal handler removes.
volatile sig_atomic_t g_folderFd = -1;
volatile sig_atomic_t g_lockFd = -1;
char g_folderPath[PATH_MAX];

// The kernel's directory record for getdents64.
struct DirEntry64 {
  unsigned long long ino;
  long long off;
  unsigned short reclen;
  unsigned char type;
  char name[1];
};

// Unlinks what the folder open as `fd` holds directly (a folder inside stays). System calls only.
void EmptyFolder(int fd) {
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
}

bool IsOurName(const char* name) {
  if (std::strncmp(name, kPrefix, kPrefixLength) != 0) return false;
  const char* random = name + kPrefixLength;
  for (std::size_t i = 0; i < kRandomLength; ++i) {
    const char c = random[i];
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) return false;
  }
  return random[kRandomLength] == '\0';
}

// Takes the folder's lock for good in `lock`, made under the passing name; false when it cannot.
bool LockFolder(int folderFd, Fd* lock) {
  Fd fd(openat(folderFd, kNewLockName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd.Valid() || flock(fd.Get(), LOCK_EX | LOCK_NB) != 0 ||
      renameat(folderFd, kNewLockName, folderFd, kLockName) != 0) {
    return false;
  }
  *lock = std::move(fd);
  return true;
}

// Whether the folder open as `folderFd` and described by `st` was left by an owner that is gone;
// `*lock` then holds its lock, so that no other sweep takes the folder too.
bool OwnerIsGone(int folderFd, const struct stat& st, Fd* lock) {
  Fd fd(openat(folderFd, kLockName, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.Valid()) {
    if (errno != ENOENT) return false;
    return time(nullptr) - st.st_mtime > kLocklessGraceSeconds;
  }
  struct stat lockSt;
  if (fstat(fd.Get(), &lockSt) != 0 || !S_ISREG(lockSt.st_mode)) return false;
  if (flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) return false;  // held: its owner lives
  *lock = std::move(fd);
  return true;
}

}  // namespace

bool ScratchFolder::Create() {
  if (g_folderFd >= 0) return false;
  const std::string temp = Folders::TempPath();
  if (temp.empty()) return false;
  RemoveStale();
  std::string pattern = temp + kPrefix + "XXXXXX";
  if (pattern.size() >= sizeof g_folderPath) return false;
  if (!mkdtemp(&pattern[0])) return false;
  Fd folder(open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  Fd lock;
  if (!folder.Valid() || !LockFolder(folder.Get(), &lock)) {
    if (folder.Valid()) EmptyFolder(folder.Get());
    rmdir(pattern.c_str());
    return false;
  }
  std::memcpy(g_folderPath, pattern.c_str(), pattern.size() + 1);
  g_lockFd = lock.Release();
  g_folderFd = folder.Release();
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
  EmptyFolder(fd);
  close(fd);
  rmdir(g_folderPath);
  // Held to the last, so that no sweep takes the folder while it goes.
  const int lock = g_lockFd;
  g_lockFd = -1;
  if (lock >= 0) close(lock);
}

int ScratchFolder::RemoveStale() {
  const std::string temp = Folders::TempPath();
  if (temp.empty()) return 0;
  DIR* dir = opendir(temp.c_str());
  if (!dir) return 0;
  const int parentFd = dirfd(dir);
  const uid_t self = geteuid();
  int removed = 0;
  while (const dirent* entry = readdir(dir)) {
    if (!IsOurName(entry->d_name)) continue;
    struct stat st;
    if (fstatat(parentFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != self) {
      continue;
    }
    Fd folder(openat(parentFd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened;
    if (!folder.Valid() || fstat(folder.Get(), &opened) != 0 || opened.st_ino != st.st_ino ||
        opened.st_dev != st.st_dev) {
      continue;
    }
    Fd lock;
    if (!OwnerIsGone(folder.Get(), opened, &lock)) continue;
    EmptyFolder(folder.Get());
    if (unlinkat(parentFd, entry->d_name, AT_REMOVEDIR) == 0) ++removed;
  }
  closedir(dir);
  return removed;
}

}  // namespace plat
