// A fresh temporary HOME, XDG_CONFIG_HOME and TMPDIR for one test; the folder is removed
// and the variables restored afterwards.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

// Points three environment variables at a fresh folder for the lifetime of one object. The
// constructor saves the old values before it overwrites them, and the destructor puts them back
// and then deletes the folder with its contents. Copying is disabled, so a single object owns the
// folder and the restoring.
class TempHome {
 public:
  TempHome() {
    for (auto& [name, value] : saved_) {
      const char* v = getenv(name);
      // Copies the text, because the pointer from getenv may stop being valid once setenv changes
      // the variable.
      if (v != nullptr) value = v;
    }
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "qf-test-XXXXXX").string();
    if (ec) pattern = "/tmp/qf-test-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) root_ = pattern;
    const std::string config = root_ + "/config", tmp = root_ + "/tmp";
    std::filesystem::create_directories(config, ec);
    std::filesystem::create_directories(tmp, ec);
    setenv("HOME", root_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("TMPDIR", tmp.c_str(), 1);
  }
  ~TempHome() {
    for (const auto& [name, value] : saved_) {
      // An empty optional means the variable was not set.
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::string& root() const { return root_; }

 private:
  std::string root_;
  std::pair<const char*, std::optional<std::string>> saved_[3] = {
      {"HOME", std::nullopt}, {"XDG_CONFIG_HOME", std::nullopt}, {"TMPDIR", std::nullopt}};
};
