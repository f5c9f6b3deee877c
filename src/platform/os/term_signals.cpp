// EndOnTermSignals, EndBySignal and EndProcessNow over sigaction, tgkill and _exit.
#include "platform/os/term_signals.h"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/scratch_folder.h"
#include "platform/os/transient_files.h"

namespace plat {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The thread that makes and removes the files: the end runs there, so that it cannot make one
// more while another thread removes them.
volatile sig_atomic_t g_mainThread = 0;

void OnTermSignal(int signal) {
  const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
  if (g_mainThread != 0 && self != g_mainThread) {
    const int saved = errno;
    syscall(SYS_tgkill, getpid(), static_cast<pid_t>(g_mainThread), signal);
    errno = saved;
    return;
  }
  EndBySignal(signal);
}

void RemoveWhatLivesOnlyNow() {
  ScratchFolder::RemoveCurrent();
  TransientFiles::RemoveAll();
}

}  // namespace

void EndOnTermSignals() {
  g_mainThread = static_cast<sig_atomic_t>(syscall(SYS_gettid));
  struct sigaction action = {};
  action.sa_handler = OnTermSignal;
  // A handler in another thread only passes the signal on; that thread's call goes on.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal : kEndSignals) sigaddset(&action.sa_mask, signal);
  for (int signal : kEndSignals) sigaction(signal, &action, nullptr);
}

void EndBySignal(int signal) {
  RemoveWhatLivesOnlyNow();
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(signal);
  // Only when the signal could not end the process (it is ignored by default for none of
  // these): the status a shell would give it.
  _exit(128 + signal);
}

void EndProcessNow(int code) {
  RemoveWhatLivesOnlyNow();
  _exit(code);
}

}  // namespace plat
