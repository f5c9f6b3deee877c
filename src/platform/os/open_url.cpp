// OpenUrl: the openers an address is offered to in turn, each one run by an OpenerProcess, and
// the opens under way that the message loop moves on.
#include "platform/os/open_url.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/opener_process.h"

namespace plat {
namespace {

// Finds a program like execvp would, but before forking: a name with a slash is taken as
// it is; otherwise the first executable regular file of that name in $PATH (empty entries,
// the current folder, are skipped). Returns 0, kOpenUrlFileNotFound or kOpenUrlAccessDenied.
int FindProgram(const std::string& name, std::string* path) {
  auto check = [](const std::string& candidate) {
    struct stat st;
    if (stat(candidate.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return kOpenUrlFileNotFound;
    return access(candidate.c_str(), X_OK) == 0 ? 0 : kOpenUrlAccessDenied;
  };
  if (name.empty()) return kOpenUrlFileNotFound;
  if (name.find('/') != std::string::npos) {
    *path = name;
    return check(name);
  }
  const char* env = std::getenv("PATH");
  const std::string search = env ? env : "/usr/local/bin:/usr/bin:/bin";
  int result = kOpenUrlFileNotFound;
  std::size_t start = 0;
  while (start <= search.size()) {
    std::size_t end = search.find(':', start);
    if (end == std::string::npos) end = search.size();
    if (end > start) {
      const std::string candidate = search.substr(start, end - start) + "/" + name;
      const int found = check(candidate);
      if (found == 0) {
        *path = candidate;
        return 0;
      }
      if (found == kOpenUrlAccessDenied) result = kOpenUrlAccessDenied;
    }
    start = end + 1;
  }
  return result;
}

// Splits one $BROWSER entry at blanks into words; "%s" stands for the address, which is
// appended when no word holds it. No quoting: nothing here is read by a shell.
std::vector<std::string> BrowserCommand(const std::string& entry, const std::string& address) {
  std::vector<std::string> words;
  bool placed = false;
  std::size_t i = 0;
  while (i < entry.size()) {
    while (i < entry.size() && (entry[i] == ' ' || entry[i] == '\t')) ++i;
    if (i >= entry.size()) break;
    std::size_t end = i;
    while (end < entry.size() && entry[end] != ' ' && entry[end] != '\t') ++end;
    std::string word = entry.substr(i, end - i);
    for (std::size_t at = word.find("%s"); at != std::string::npos;
         at = word.find("%s", at + address.size())) {
      word.replace(at, 2, address);
      placed = true;
    }
    words.push_back(word);
    i = end;
  }
  if (!words.empty() && !placed) words.push_back(address);
  return words;
}

// One open: the commands still to try, the one running now and the result so far.
struct Open {
  std::uint64_t ticket = 0;
  OpenUrlDone done;
  std::vector<std::vector<std::string>> commands;  // xdg-open first, then $BROWSER's
  std::size_t next = 0;                            // the next command to try
  int result = kOpenUrlFileNotFound;               // what is reported when all fail
  std::unique_ptr<OpenerProcess> running;
};

std::vector<std::unique_ptr<Open>>& Opens() {
  static std::vector<std::unique_ptr<Open>> opens;
  return opens;
}

// Starts commands until one runs, skipping those that cannot be found; false when none is left
// (the result so far is then the outcome).
bool StartNext(Open& open) {
  while (open.next < open.commands.size()) {
    const std::vector<std::string>& command = open.commands[open.next];
    const bool isBrowser = open.next > 0;
    ++open.next;
    std::string path;
    const int found = FindProgram(command[0], &path);
    if (found != 0) {
      // A missing xdg-open is the outcome unless a browser runs; an unusable browser counts
      // only when nothing better is known.
      if (!isBrowser) {
        open.result = found;
      } else if (found == kOpenUrlAccessDenied && open.result == kOpenUrlFileNotFound) {
        open.result = found;
      }
      continue;
    }
    auto process = std::make_unique<OpenerProcess>();
    int error = kOpenUrlOutOfResources;
    if (!process->Start(path, command, &error)) {
      open.result = error;
      continue;
    }
    open.running = std::move(process);
    return true;
  }
  return false;
}

}  // namespace

std::uint64_t OpenUrl(const std::string& address, OpenUrlDone done) {
  static std::uint64_t lastTicket = 0;
  auto open = std::make_unique<Open>();
  open->ticket = ++lastTicket;
  open->done = std::move(done);
  // An address that starts with '-' would reach the opener as an option: it is refused.
  if (!address.empty() && address[0] != '-') {
    open->commands.push_back({"xdg-open", address});
    if (const char* browser = std::getenv("BROWSER")) {
      const std::string entries = browser;
      std::size_t start = 0;
      while (start <= entries.size()) {
        std::size_t end = entries.find(':', start);
        if (end == std::string::npos) end = entries.size();
        std::vector<std::string> command =
            BrowserCommand(entries.substr(start, end - start), address);
        if (!command.empty()) open->commands.push_back(std::move(command));
        start = end + 1;
      }
    }
    StartNext(*open);
  }
  const std::uint64_t ticket = open->ticket;
  Opens().push_back(std::move(open));
  return ticket;
}

void CancelOpenUrl(std::uint64_t ticket) {
  for (const std::unique_ptr<Open>& open : Opens()) {
    if (open->ticket == ticket) open->done = nullptr;
  }
}

bool PollOpenUrls() {
  std::vector<std::unique_ptr<Open>>& opens = Opens();
  for (const std::unique_ptr<Open>& open : opens) {
    int result = 0;
    if (!open->running || !open->running->Poll(&result)) continue;
    open->running.reset();
    open->result = result;
    if (result != kOpenUrlSuccess) StartNext(*open);
  }
  // Each ended open leaves the list just before its `done` runs: a `done` may show a message
  // box whose loop calls this again, and others may be cancelled meanwhile.
  for (;;) {
    const auto ended =
        std::find_if(opens.begin(), opens.end(),
                     [](const std::unique_ptr<Open>& open) { return !open->running; });
    if (ended == opens.end()) break;
    const std::unique_ptr<Open> open = std::move(*ended);
    opens.erase(ended);
    if (open->done) open->done(open->result);
  }
  return !opens.empty();
}

}  // namespace plat
