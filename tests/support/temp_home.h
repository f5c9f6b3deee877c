// TempHome: a fresh temporary home for the life of a test, with HOME, XDG_CONFIG_HOME,
// XDG_RUNTIME_DIR and TMPDIR pointing into it; removed with everything in it afterwards, and
// the variables restored. The program's one lookup of its folder is forgotten at both ends.
// Also small whole-file helpers for the tests that use it.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "settings/windows_folder.h"

class TempHome {
 public:
  // Under /tmp, so that a child that gave up root (GiveToNobody) can still reach it.
  TempHome() {
    for (auto& [name, value] : saved_) {
      const char* v = getenv(name);
      if (v != nullptr) value = v;
    }
    char pattern[] = "/tmp/qf-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    root_ = made ? made : "";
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
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
    if (root_.empty()) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    // Tests may leave read-only folders behind; open them up so they can be removed.
    for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::end(it);
         it.increment(ec))
      if (it->is_directory(ec) && !it->is_symlink(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::string& Root() const { return root_; }
  // The path of `name` in the home.
  std::string File(const std::string& name) const { return root_ + "/" + name; }
  // A folder of the home, its path ending in '/', created on demand.
  std::string Folder(const std::string& name) const {
    std::string path = root_ + "/" + name;
    mkdir(path.c_str(), 0700);
    return path + "/";
  }
  // The folder the program keeps its files in, $XDG_CONFIG_HOME/quillfin/, created on demand.
  std::string PlatformFolder() const { return Folder("config/quillfin"); }
  std::string SettingsPath() const { return PlatformFolder() + "QuillfinScrSet.ini"; }

  // Hands the whole tree to the unprivileged user a root test runs its child as; false when
  // some file stays with its owner, as it does for any user but root (whose tests skip in the
  // child, which cannot give up root either).
  bool GiveToNobody() const {
    namespace fs = std::filesystem;
    std::error_code ec;
    bool all = lchown(root_.c_str(), 65534, 65534) == 0;
    for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::end(it);
         it.increment(ec))
      all = lchown(it->path().c_str(), 65534, 65534) == 0 && all;
    return all && !ec;
  }

 private:
  std::string root_;
  std::pair<const char*, std::optional<std::string>> saved_[4] = {{"HOME", std::nullopt},
                                                                  {"XDG_CONFIG_HOME", std::nullopt},
                                                                  {"XDG_RUNTIME_DIR", std::nullopt},
                                                                  {"TMPDIR", std::nullopt}};
};

inline std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}
