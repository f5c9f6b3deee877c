// Starting and ending the processes of a test: each child in a process group of its own, so
// that ending it ends whatever it started, and nothing else.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace e2e {

// fork + exec of argv with exactly the environment `env`, its output and errors to the given
// descriptors (or /dev/null when -1); `keepFd` stays open in the child. Returns the pid, or -1.
pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env, int outFd, int errFd,
            int keepFd = -1);
// Waits for the child to end; its exit code, or 128 + signal when a signal ended it.
bool WaitPid(pid_t pid, std::chrono::milliseconds timeout, int* status);
// Ends a child and its process group: `firstSignal`, then SIGKILL if it is still there after 3 s.
void Stop(pid_t pid, int firstSignal);
// Runs argv to its end with the environment `env`: its standard output in *out, true when it
// exited with 0 before the deadline (it is killed at the deadline).
bool RunToCompletion(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                     std::string* out, std::chrono::milliseconds timeout);

// `vars` with a test's own changes applied, as NAME=VALUE strings for exec: a change whose value
// is `unsetMark` removes its variable, any other sets it.
std::vector<std::string> EnvironmentWith(std::map<std::string, std::string> vars,
                                         const std::map<std::string, std::string>& changes,
                                         const std::string& unsetMark);

}  // namespace e2e
