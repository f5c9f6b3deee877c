// Where the program keeps its files: the platform folder and the temporary folder.
#pragma once
#include <string>

namespace plat {

class Folders {
 public:
  // $XDG_CONFIG_HOME/quillfin/ (~/.config/quillfin/ when unset), created with mode 0700,
  // always ending in '/'. Empty when no such folder can be found or made.
  static std::string PlatformFolder();
  // The same path, neither created nor checked, for a reader that must leave the disk as it
  // is; empty when there is no home to put it in.
  static std::string PlatformFolderPath();
  // $TMPDIR, else /tmp, ending in '/'. Empty when it is not an existing directory.
  static std::string TempPath();
  // $XDG_RUNTIME_DIR ending in '/', else the platform folder.
  static std::string RuntimeFolder();
};

}  // namespace plat
