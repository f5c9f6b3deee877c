// plat::Fd: the one owner of a file descriptor; it closes the descriptor when it goes.
#pragma once

namespace plat {

// Holds one descriptor, or none (-1). Move-only: a descriptor has exactly one owner.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(Fd&& other) noexcept : fd_(other.Release()) {}
  Fd& operator=(Fd&& other) noexcept;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Hands the descriptor over to the caller, who closes it from now on.
  int Release();
  // Closes now. False when close reported an error: for a file just written that is the last
  // chance to hear of a failed write. Closing an empty holder is fine.
  bool Close();

 private:
  int fd_ = -1;
};

}  // namespace plat
