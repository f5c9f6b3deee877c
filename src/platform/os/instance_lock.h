// plat::InstanceLock: a named, process-wide lock that tells a second copy of the program that
// the first one runs. The lock dies with the process, so a crash never blocks the next start.
#pragma once
#include <string>

#include "platform/os/fd.h"

namespace plat {

class InstanceLock {
 public:
  InstanceLock() = default;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock `name` (an flock on "<name>.lock" in the runtime folder). True when this
  // process now holds it; false when another process does (AlreadyExists) or when no lock
  // file can be made (then nobody can hold it and the program runs unguarded).
  bool Acquire(const std::string& name);
  bool AlreadyExists() const { return alreadyExists_; }

  // The lock file's path for `name`; characters other than letters, digits, '-', '_' and '.'
  // become '_' so a name never leaves the folder.
  static std::string PathFor(const std::string& name);

 private:
  Fd fd_;
  bool alreadyExists_ = false;
};

}  // namespace plat
