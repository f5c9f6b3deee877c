// PrivateDisplay: Xvfb started with -displayfd, so the server itself reports its number (the
// number it was given, or else one it picked).
#include "private_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Applies to each wait for a byte of the display number, not to the whole start.
constexpr int kStartTimeoutMs = 20000;

}  // namespace

// After SIGTERM the server gets up to 200 checks 10 ms apart, about 2 s, before SIGKILL. Each path
// ends in waitpid, so no zombie stays behind.
PrivateDisplay::~PrivateDisplay() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    usleep(10000);
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

bool PrivateDisplay::Start(int width, int height) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const std::string fd = std::to_string(fds[1]);
  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    fcntl(fds[1], F_SETFD, 0);  // the one descriptor Xvfb writes its number to
    const int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
    }
    // On a shared machine each user may be given display numbers of their own.
    const char* given = std::getenv("QF_XVFB_DISPLAY");
    if (given && *given) {
      const std::string display = std::string(":") + given;
      execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0",
             screen.c_str(), "-nolisten", "tcp", static_cast<char*>(nullptr));
    } else {
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
             "tcp", static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, kStartTimeoutMs) > 0) {
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    std::fprintf(stderr, "quillfin-bench: Xvfb did not start (is it installed?)\n");
    return false;
  }
  name_ = ":" + number;
  return true;
}
