// The children of a test, started in process groups of their own.
#include "processes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

// The pointers lead into the strings' own buffers, so the strings must outlive the array and stay
// unchanged; the null at the end is what exec needs.
std::vector<char*> CStrings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env, int outFd, int errFd,
            int keepFd) {
  // Built before fork, so that the child need not allocate memory, which can hang if another
  // thread held the allocator's lock at the fork.
  std::vector<char*> args = CStrings(argv);
  std::vector<char*> envp = CStrings(env);
  const pid_t pid = fork();
  // The parent leaves here, with -1 if fork failed; only the child goes on.
  if (pid != 0) return pid;
  setpgid(0, 0);
  const int devnull = open("/dev/null", O_RDWR);
  dup2(devnull, 0);
  dup2(outFd >= 0 ? outFd : devnull, 1);
  dup2(errFd >= 0 ? errFd : devnull, 2);
  for (int fd = 3; fd < 1024; ++fd) {
    if (fd != keepFd) close(fd);
  }
  execvpe(args[0], args.data(), envp.data());
  // Reached only when exec failed; unlike exit, it neither runs the parent's exit handlers nor
  // flushes its copied buffers.
  _exit(127);
}

bool WaitPid(pid_t pid, Ms timeout, int* status) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    int raw = 0;
    const pid_t r = waitpid(pid, &raw, WNOHANG);
    if (r == pid) {
      // An exit code of 3 gives 3; an end by SIGTERM (15) gives 143.
      if (status) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      return true;
    }
    if (r < 0) return false;
    // Checked after waitpid, so even a timeout of 0 looks once.
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(Ms{10});
  }
}

void Stop(pid_t pid, int firstSignal) {
  // kill takes 0 and -1 as whole sets of processes, not as one child.
  if (pid <= 0) return;
  kill(-pid, firstSignal);
  // The child makes its group itself; until it has, only this call reaches it.
  kill(pid, firstSignal);
  if (WaitPid(pid, Ms{3000}, nullptr)) return;
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
  WaitPid(pid, Ms{3000}, nullptr);
}

bool RunToCompletion(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                     std::string* out, Ms timeout) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = Spawn(argv, env, fds[1], -1);
  // While the parent held this end open, read would never report the end of the output.
  close(fds[1]);
  std::string text;
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<Ms>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    // Waiting here, not in read, keeps a silent child from holding the loop past the deadline.
    if (poll(&p, 1, static_cast<int>(left)) <= 0) break;
    char buf[4096];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  int status = -1;
  // Output can end before the child does: if it ends after 1200 of 5000 ms, 3800 remain for the
  // exit.
  const auto left =
      std::max<Ms::rep>(0, std::chrono::duration_cast<Ms>(deadline - Clock::now()).count());
  if (!WaitPid(pid, Ms{left}, &status)) {
    Stop(pid, SIGKILL);
    return false;
  }
  // Filled for a non-zero exit too, but left alone on a timeout.
  if (out) *out = text;
  return status == 0;
}

std::vector<std::string> EnvironmentWith(std::map<std::string, std::string> vars,
                                         const std::map<std::string, std::string>& changes,
                                         const std::string& unsetMark) {
  for (const auto& [name, value] : changes) {
    if (value == unsetMark) {
      vars.erase(name);
    } else {
      vars[name] = value;
    }
  }
  std::vector<std::string> out;
  for (const auto& [name, value] : vars) out.push_back(name + "=" + value);
  return out;
}

}  // namespace e2e
