// The end on SIGTERM, SIGINT and SIGHUP: what only lives while the program runs is removed, and
// the signal then ends the process, so whoever sent it sees the process ended by that signal.
#pragma once

namespace plat {

// From now on SIGTERM, SIGINT and SIGHUP run EndBySignal straight from the signal handler, in
// the main thread (a handler run in another thread passes the signal on to it). Nothing is
// saved, joined or released first: the settings file is only ever replaced whole, and locks
// are dropped by the system with the process. Call it from the main thread, before any file
// is made.
void EndOnTermSignals();
// Removes the scratch folder and the transient files, if any, restores the signal's default
// action and raises it again. Async-signal-safe.
[[noreturn]] void EndBySignal(int signal);
// Removes the scratch folder and the transient files, if any, and ends the process with
// `code` without running destructors or exit handlers. Async-signal-safe.
[[noreturn]] void EndProcessNow(int code);

}  // namespace plat
