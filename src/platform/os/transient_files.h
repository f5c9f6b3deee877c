// plat::TransientFiles: the files that live only for a moment (pictures and sound unpacked while
// the program starts, a settings save's temporary file), so that a signal that ends the process
// in the middle removes them.
#pragma once
#include <string>

namespace plat {

class TransientFiles {
 public:
  // Opens (and normally creates) `path` with open(2)'s flags and mode, and, when that works,
  // records it as a file to remove on a quick end. SIGTERM, SIGINT and SIGHUP wait while both
  // happen, so no created file goes unrecorded. Returns the descriptor, or -1 with errno set.
  // When every slot is taken the file is opened all the same, unrecorded. Once RemoveAll has
  // begun, nothing is opened: -1 with EINTR.
  static int Open(const std::string& path, int flags, unsigned mode);
  // The file was deleted or renamed away: forgets it.
  static void Forget(const std::string& path);
  // For the end of the process: from now on no file is opened, those being opened in other
  // threads are waited for (briefly), and every file recorded is unlinked. Async-signal-safe.
  static void RemoveAll();
  // How many files are recorded now (tests).
  static int CountForTesting();
};

}  // namespace plat
