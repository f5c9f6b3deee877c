// LivePreview: a copy of the aquarium that shows the settings as edited, either inside a
// window of ours (X11) or full screen as a screensaver would (elsewhere). It reads a private
// copy of the settings in a temporary config folder, so it never touches the user's files;
// it ends with us, however we end.
#pragma once
#include <string>
#include <vector>

#include "platform/os/child_process.h"

class SettingsForm;

class LivePreview {
 public:
  LivePreview();
  // Ends the copy and removes the temporary folder.
  ~LivePreview();
  LivePreview(const LivePreview&) = delete;
  LivePreview& operator=(const LivePreview&) = delete;

  // Ends any copy running and starts one that draws into the X window `windowId`
  // (`quillfin --window-id`), with its sound when `sound` says so (a screensaver copy is
  // silent otherwise). False, with Problem() set, when it could not be started.
  bool StartInWindow(const SettingsForm& form, unsigned long windowId, bool sound);
  // The same, full screen as a screensaver (`quillfin --saver`).
  bool StartFullScreen(const SettingsForm& form);
  // Asks the copy to end, and kills it when it has not within a second; reaps it.
  void Stop();
  // Reaps a copy that ended on its own: true once, with why in Problem().
  bool Ended();
  bool Running() const { return child_.Running(); }
  // Starts so far, for the window's status line and its tests.
  int Starts() const { return starts_; }
  const std::string& Problem() const { return problem_; }

 private:
  bool Start(const SettingsForm& form, const std::vector<std::string>& options);

  std::string program_;  // quillfin, beside us or on PATH
  std::string folder_;   // the private XDG_CONFIG_HOME
  plat::ChildProcess child_;
  int starts_ = 0;
  std::string problem_;
};
