// EndOnTermSignals and EndProcessNow over sigaction and _exit.
#include "platform/term_signals.h"

#include <signal.h>
#include <unistd.h>

#include "platform/scratch_folder.h"

namespace plat {
namespace {

// Never returns to the interrupted code, as EndProcessNow finishes in _exit; both signals take
// this path.
void OnTermSignal(int) { EndProcessNow(0); }

}  // namespace

void EndOnTermSignals() {
  struct sigaction action = {};
  action.sa_handler = OnTermSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

void EndProcessNow(int code) {
  // Has to precede _exit, which skips ~ScratchFolder and would leave the folder behind.
  ScratchFolder::RemoveCurrent();
  _exit(code);
}

}  // namespace plat
