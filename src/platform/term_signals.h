// The quick end of a saver copy: SIGTERM and SIGINT end the process at once with status 0.
#pragma once

namespace plat {

// From now on SIGTERM and SIGINT run EndProcessNow(0) straight from the signal handler: a
// screensaver daemon (and its settings dialog) waits for the copy it ends, so nothing is
// saved, joined or released first.
void EndOnTermSignals();
// Removes the scratch folder, if any, and ends the process with `code` without running
// destructors or exit handlers. Async-signal-safe.
[[noreturn]] void EndProcessNow(int code);

}  // namespace plat
