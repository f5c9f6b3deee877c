// Helpers for the settings and profile tests: a fresh home folder per test, whole-file
// reads and writes, and running a step in a child process (optionally without root).
#pragma once
#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "assets/windows_folder.h"

namespace settings_test {

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void WriteWholeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

inline bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Names in a folder, "." and ".." left out.
inline std::string ListFolder(const std::string& folder) {
  std::string names;
  std::string command = "ls -A '" + folder + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return names;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) names += buffer;
  pclose(pipe);
  return names;
}

// HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR and TMPDIR point into a fresh folder under /tmp
// for the life of the object (under /tmp so that an unprivileged child can reach it). The
// program's one lookup of its folder is forgotten at both ends.
class TempHome {
 public:
  TempHome() {
    char pattern[] = "/tmp/quillfin-settings-XXXXXX";
    const char* made = mkdtemp(pattern);
    root_ = made ? made : "";
    Save("HOME");
    Save("XDG_CONFIG_HOME");
    Save("XDG_RUNTIME_DIR");
    Save("TMPDIR");
    mkdir((root_ + "/config").c_str(), 0700);
    mkdir((root_ + "/tmp").c_str(), 0700);
    setenv("HOME", root_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root_ + "/tmp").c_str(), 1);
    setenv("TMPDIR", (root_ + "/tmp").c_str(), 1);
    ForgetWindowsFolderForTesting();
  }
  ~TempHome() {
    ForgetWindowsFolderForTesting();
    for (auto& saved : saved_) {
      if (saved.second.first) {
        setenv(saved.first.c_str(), saved.second.second.c_str(), 1);
      } else {
        unsetenv(saved.first.c_str());
      }
    }
    if (!root_.empty()) {
      nftw(
          root_.c_str(),
          [](const char* path, const struct stat*, int, struct FTW*) {
            chmod(path, 0700);
            return 0;
          },
          16, FTW_PHYS);
      nftw(
          root_.c_str(),
          [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16,
          FTW_DEPTH | FTW_PHYS);
    }
  }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::string& Root() const { return root_; }
  // The folder the program keeps its files in: $XDG_CONFIG_HOME/quillfin/.
  std::string Folder() const {
    std::string folder = root_ + "/config/quillfin/";
    mkdir(folder.c_str(), 0700);
    return folder;
  }
  std::string SettingsPath() const { return Folder() + "QuillfinScrSet.ini"; }

  // Hands the whole tree to the unprivileged user a root test runs its child as.
  void GiveToNobody() const {
    nftw(
        root_.c_str(),
        [](const char* path, const struct stat*, int, struct FTW*) {
          return lchown(path, 65534, 65534);
        },
        16, FTW_PHYS);
  }

 private:
  void Save(const char* name) {
    const char* value = getenv(name);
    saved_.push_back({name, {value != nullptr, value ? value : ""}});
  }

  std::string root_;
  std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved_;
};

// For its life there is no platform folder (XDG_CONFIG_HOME names a plain file), and the
// working folder is a fresh writable one in the home, as when the program is started from a
// folder of the user's.
class NoPlatformFolder {
 public:
  explicit NoPlatformFolder(const TempHome& home) : cwd_(home.Root() + "/cwd") {
    WriteWholeFile(home.Root() + "/a-file", "not a folder\n");
    setenv("XDG_CONFIG_HOME", (home.Root() + "/a-file").c_str(), 1);
    ForgetWindowsFolderForTesting();
    mkdir(cwd_.c_str(), 0700);
    char old[4096];
    if (getcwd(old, sizeof old)) old_ = old;
    if (chdir(cwd_.c_str()) != 0) cwd_.clear();
  }
  ~NoPlatformFolder() {
    if (!old_.empty() && chdir(old_.c_str()) != 0) old_.clear();
  }
  NoPlatformFolder(const NoPlatformFolder&) = delete;
  NoPlatformFolder& operator=(const NoPlatformFolder&) = delete;

  // The working folder ("" when it could not be entered).
  const std::string& Cwd() const { return cwd_; }

 private:
  std::string cwd_, old_;
};

// Runs step in a child process and returns its wait status. The step's result becomes the
// exit code; a step that dies shows as a signal.
inline int RunInChild(const std::function<int()>& step) {
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) _exit(step());
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// Root is never refused by file permissions, so permission tests run as "nobody" there.
// Returns false when the child cannot give up root.
inline bool DropRootInChild() {
  if (geteuid() != 0) return true;
  return setgid(65534) == 0 && setuid(65534) == 0;
}

}  // namespace settings_test
