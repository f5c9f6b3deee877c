// A private Xvfb server of a given size for one benchmark run, stopped with its owner.
#pragma once
#include <sys/types.h>

#include <string>

class PrivateDisplay {
 public:
  PrivateDisplay() = default;
  ~PrivateDisplay();
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  // Starts Xvfb with one 24-bit screen of width x height pixels on display $QF_XVFB_DISPLAY if
  // set, else on a number it picks itself (so it never lands on someone else's server); false
  // with a reason on stderr.
  bool Start(int width, int height);
  // ":N" once started.
  const std::string& Name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};
