// plat::ScratchFolder: a private folder under the temporary folder for files that live only
// while the program starts up.
#pragma once
#include <string>

namespace plat {

// At most one exists at a time. It is removed, with the files directly in it, when the object
// goes or Remove is called, and also by EndProcessNow (term_signals.h) when a signal ends the
// process before that.
class ScratchFolder {
 public:
  ScratchFolder() = default;
  ~ScratchFolder() { Remove(); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Makes "quillfin-XXXXXX" (mode 0700) in Folders::TempPath; false when it cannot, or when
  // another scratch folder exists.
  bool Create();
  // The folder ending in '/'; "" before Create and after Remove.
  const std::string& Path() const { return path_; }
  void Remove();

  // Removes the folder that exists now, if any. Async-signal-safe.
  static void RemoveCurrent();

 private:
  std::string path_;
};

}  // namespace plat
