// LivePreview: the copy of the aquarium, started from an argument vector with an environment
// of our own making.
#include "app/settings_window/live_preview.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/os/folders.h"
#include "platform/os/monotonic_clock.h"
#include "platform/os/program_path.h"
#include "settings/settings_form.h"

// POSIX has the program declare this itself; Start reads it to hand the copy our own variables.
extern char** environ;

namespace {

constexpr std::int64_t kEndGraceMs = 1000;

// mkdtemp writes the name it made over the six X's, so the pattern has to be a writable string. An
// empty result stands for failure: Start then reports a problem and the destructor has nothing to
// remove.
std::string MakeFolder() {
  std::string pattern = plat::Folders::TempPath();
  if (pattern.empty()) return "";
  pattern += "quillfin-preview-XXXXXX";
  if (!mkdtemp(&pattern[0])) return "";
  return pattern;
}

}  // namespace

LivePreview::LivePreview() : program_(plat::FindProgram("quillfin")), folder_(MakeFolder()) {}

LivePreview::~LivePreview() {
  // The copy has to be gone before its config folder is removed from under it.
  Stop();
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

bool LivePreview::StartInWindow(const SettingsForm& form, unsigned long windowId, bool sound) {
  char id[32];
  // In hexadecimal, so 44040199 goes out as "0x2a00007"; 32 bytes hold the prefix and the 16
  // digits of a 64-bit id.
  std::snprintf(id, sizeof id, "0x%lx", windowId);
  std::vector<std::string> options = {"--window-id", id};
  if (sound) options.push_back("--sound");
  return Start(form, options);
}

bool LivePreview::StartFullScreen(const SettingsForm& form) { return Start(form, {"--saver"}); }

bool LivePreview::Start(const SettingsForm& form, const std::vector<std::string>& options) {
  Stop();
  problem_.clear();
  if (program_.empty()) {
    problem_ = "No preview: quillfin was not found beside this program or on PATH.";
    return false;
  }
  if (folder_.empty() || !form.WriteCopy(folder_)) {
    problem_ = "No preview: its copy of the settings could not be written in the temporary folder.";
    return false;
  }
  // Our environment with the private config folder in place of the user's.
  const std::string config = "XDG_CONFIG_HOME=" + folder_;
  // Both vectors borrow their pointers from environ, config and options, so those strings must
  // stay alive and unchanged until ExecWith returns.
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) {
    // Our own entry is left out so that the name stands in the list once. The '=' in the prefix
    // keeps a longer name that merely begins the same way.
    if (std::string(*e).rfind("XDG_CONFIG_HOME=", 0) != 0) env.push_back(*e);
  }
  env.push_back(const_cast<char*>(config.c_str()));
  env.push_back(nullptr);
  std::vector<char*> argv = {const_cast<char*>("quillfin")};
  for (const std::string& option : options) argv.push_back(const_cast<char*>(option.c_str()));
  argv.push_back(nullptr);
  if (!child_.ExecWith(program_.c_str(), argv.data(), env.data(), true, plat::kNoDeadline)) {
    problem_ = "No preview: " + program_ + " could not be started.";
    return false;
  }
  // Counted here, after the failure returns, so a start that failed leaves the number alone.
  ++starts_;
  return true;
}

void LivePreview::Stop() {
  if (!child_.Running()) return;
  child_.Terminate();
  plat::ChildEnd end;
  if (!child_.WaitUntil(plat::MonotonicMs() + kEndGraceMs, &end)) {
    child_.Kill();
    child_.Wait();
  }
}

// Each kind of end sets the text, so a copy that exits with status 0 is reported too.
bool LivePreview::Ended() {
  if (!child_.Running()) return false;
  plat::ChildEnd end;
  if (!child_.Poll(&end)) return false;
  switch (end.kind) {
    case plat::ChildEnd::kExited:
      problem_ = "The preview ended with status " + std::to_string(end.value) + ".";
      break;
    case plat::ChildEnd::kSignalled:
      problem_ = "The preview ended on signal " + std::to_string(end.value) + ".";
      break;
    default:
      problem_ = "The preview could not be started.";
      break;
  }
  return true;
}
