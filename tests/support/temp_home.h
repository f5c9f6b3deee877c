// A fresh temporary folder that HOME, XDG_CONFIG_HOME and TMPDIR point into for the life
// of a test; removed with everything in it afterwards, and the variables restored. The
// program's one lookup of its folder is forgotten at both ends.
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

#include "assets/windows_folder.h"

class TempHome {
 public:
  TempHome() {
    for (auto& [name, value] : saved_) {
      const char* v = getenv(name);
      if (v != nullptr) value = v;
    }
    char pattern[] = "/tmp/qf-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    root_ = made ? made : "";
    setenv("HOME", root_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    mkdir((root_ + "/tmp").c_str(), 0700);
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
    fs::remove_all(root_, ec);
  }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  // A folder path ending in '/', created on demand.
  std::string Folder(const std::string& name) const {
    std::string path = root_ + "/" + name;
    mkdir(path.c_str(), 0700);
    return path + "/";
  }
  const std::string& root() const { return root_; }

 private:
  std::string root_;
  std::pair<const char*, std::optional<std::string>> saved_[3] = {
      {"HOME", std::nullopt}, {"XDG_CONFIG_HOME", std::nullopt}, {"TMPDIR", std::nullopt}};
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
