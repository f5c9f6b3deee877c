// Helpers for the settings and profile tests: whole-file reads and writes, no platform
// folder, and running a step in a child process (optionally without root). Their temporary
// home is the TempHome of tests/support.
#pragma once
#include <fcntl.h>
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

#include "../support/temp_home.h"
#include "settings/windows_folder.h"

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
