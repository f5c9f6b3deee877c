// plat::OpenerProcess: one run of a desktop opener, started through a short-lived child that
// reports how the start went, and watched from the message loop without ever waiting on it.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/os/child_process.h"

namespace plat {

class OpenerProcess {
 public:
  OpenerProcess() = default;
  OpenerProcess(const OpenerProcess&) = delete;
  OpenerProcess& operator=(const OpenerProcess&) = delete;

  // Starts the program at `path` with `args` (args[0] is its name) in a session of its own.
  // False, with *error an OpenUrl error code, when not even the child could be made.
  bool Start(const std::string& path, const std::vector<std::string>& args, int* error);
  // Looks at the child without waiting. True once it has said how the opener went and has been
  // reaped; *result is then kOpenUrlSuccess or an error code. An opener still running after a
  // short while is taken to have handed the address to a browser: the child then leaves it to
  // the system, which reaps it.
  bool Poll(int* result);
  bool Running() const { return middle_.Running(); }

 private:
  static constexpr std::size_t kReportBytes = 12;

  ChildProcess middle_;
  unsigned char report_[kReportBytes] = {};
  std::size_t got_ = 0;       // bytes of the report read so far
  bool reportEnded_ = false;  // the report is whole, or the child closed it early
};

}  // namespace plat
