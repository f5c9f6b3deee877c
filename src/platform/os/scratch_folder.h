// plat::ScratchFolder: a private folder under the temporary folder for files that live only
// while the program starts up.
#pragma once
#include <string>

namespace plat {

// At most one exists at a time. It is removed, with the files directly in it, when the object
// goes or Remove is called, and also by EndBySignal and EndProcessNow (term_signals.h) when the
// process ends before that. While it exists its owner holds an flock on "owner.lock" in it: a
// process killed outright leaves the folder behind, and the next copy's Create removes it.
class ScratchFolder {
 public:
  ScratchFolder() = default;
  ~ScratchFolder() { Remove(); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Makes "quillfin-XXXXXX" (mode 0700) in Folders::TempPath and locks it, after RemoveStale;
  // false when it cannot, or when another scratch folder exists.
  bool Create();
  // The folder ending in '/'; "" before Create and after Remove.
  const std::string& Path() const { return path_; }
  void Remove();

  // Removes the folder that exists now, if any. Async-signal-safe.
  static void RemoveCurrent();
  // Removes the scratch folders in Folders::TempPath whose owner is gone: real folders (no
  // symbolic links followed) of this user, named as Create names them, whose lock nobody
  // holds, or that have no lock file and were last changed more than 60 s ago (their owner may
  // not have locked them yet). A folder inside one keeps it. Returns how many went.
  static int RemoveStale();

 private:
  std::string path_;
};

}  // namespace plat
