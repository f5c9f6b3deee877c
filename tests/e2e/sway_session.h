// A real Wayland compositor for a test: sway headless with outputs side by side and a bar, run
// as an unprivileged user (sway refuses root) in a fresh home and runtime folder of its own;
// clients started in it as that user, screenshots by grim, keys by wtype, and the compositor's
// own view through swaymsg. It ends every process it started, and only those.
#pragma once
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "harness.h"
#include "json.h"

namespace e2e {

struct OutputInfo {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;
  double scale = 1;
  bool active = false;
  bool powered = true;  // dpms
};

class SwaySession {
 public:
  // The bar's and the desktop's colours, which a picture must show or hide.
  static constexpr std::uint32_t kBarColour = 0xff00ff;
  static constexpr std::uint32_t kDesktopColour = 0x203040;
  static constexpr int kBarHeight = 10;  // at least this much of the top is the bar

  // Starts sway with `outputs` outputs of width x height, waits until every one is there with
  // its bar drawn. cannotRun() (with error()) when sway is missing or cannot start here.
  // `desktopClient`: the desktop colour is drawn by sway's background client (swaybg), a
  // surface on the background layer that lies over any made after it; without it the desktop
  // is black and a wallpaper client's own surface shows.
  explicit SwaySession(int outputs = 2, int width = 1280, int height = 720,
                       bool desktopClient = true);
  ~SwaySession();
  SwaySession(const SwaySession&) = delete;
  SwaySession& operator=(const SwaySession&) = delete;

  bool ok() const { return compositor_ > 0; }
  bool cannotRun() const { return cannotRun_; }
  const std::string& error() const { return error_; }

  const std::string& home() const { return home_; }
  std::string RuntimeDir() const { return base_ + "/runtime"; }
  std::string SocketPath() const { return RuntimeDir() + "/" + socket_; }
  std::string ConfigDir() const { return home_ + "/.config"; }
  uid_t uid() const { return uid_; }
  gid_t gid() const { return gid_; }

  // A copy of `path` (mode 0755) where the user can run it; "" when it cannot be made.
  std::string CopyProgram(const std::string& path);

  // Environment of the clients launched afterwards: set or remove one variable. Clients get
  // WAYLAND_DISPLAY, SWAYSOCK, HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR, TMPDIR, PATH and
  // SDL_AUDIODRIVER=dummy, SDL_VIDEODRIVER=wayland, and nothing of the desk the test runs on.
  void SetEnv(const std::string& name, const std::string& value) { env_[name] = value; }
  void UnsetEnv(const std::string& name) { env_[name] = kUnset; }

  // Starts a client as the user; its output goes to an artifact named after argv[0]. `keepFd`
  // stays open in it. Returns its pid, or -1.
  pid_t Launch(const std::vector<std::string>& argv, int keepFd = -1);
  bool WaitForExit(pid_t pid, Ms timeout, int* status);
  bool IsRunning(pid_t pid);
  std::string LogPath(const std::string& program) const;

  // swaymsg with these arguments; its output in *out. False when it failed.
  bool Msg(const std::vector<std::string>& args, std::string* out = nullptr);
  Json Tree();  // swaymsg -t get_tree
  std::vector<OutputInfo> Outputs();
  // Waits until the active outputs are `count` and returns them (in the order sway lists them).
  bool WaitForOutputs(std::size_t count, Ms timeout, std::vector<OutputInfo>* out = nullptr);
  // A new output, as a monitor plugged in; its name in *name.
  bool AddOutput(std::string* name);
  // wlroots' headless backend (0.15) can neither disable nor power off an output, so sway
  // cannot take one away here ("Failed to commit output").

  // The views (windows) in the tree, each with the name of the output it is on.
  struct View {
    std::string appId, title, output;
    int x = 0, y = 0, width = 0, height = 0;
    int fullscreenMode = 0;
    int pid = 0;
    bool visible = false;
  };
  std::vector<View> Views();

  // A picture of every output (or of one) as grim takes it: a PNG artifact (its path, "" on
  // failure), or the pixels.
  std::string Screenshot(const std::string& name, const std::string& output = "");
  Image Capture(const std::string& output = "");

  // Input as a keyboard gives it, through the virtual keyboard: a key by its name, or text.
  bool Key(const std::string& keysym);
  bool Type(const std::string& text);
  // The pointer, through a virtual pointer that stays in the seat from the first use on: to
  // (x, y) of the outputs' layout, and a click there of "left" or "right".
  bool MoveMouse(int x, int y);
  bool Click(int x, int y, const std::string& button);

  std::string ArtifactPath(const std::string& suffix) const;

 private:
  static constexpr const char* kUnset = "\x01unset";
  std::vector<std::string> ClientEnvironment() const;
  std::vector<std::string> AsUser(const std::vector<std::string>& argv) const;
  bool RunAsUser(const std::vector<std::string>& argv, std::string* out, Ms timeout);
  bool MakeUserAndFolders();
  bool StartCompositor(int outputs, int width, int height, bool desktopClient);
  void CannotRun(const std::string& why);
  // grim's picture of one output or all, in `format`, into the file `path`.
  bool Grab(const std::string& format, const std::string& output, const std::string& path);
  bool Pointer(const std::vector<std::string>& args);

  std::string pointerClient_;  // the copy the user runs, once the pointer is in the seat

  std::string error_;
  bool cannotRun_ = false;
  std::string testName_;
  std::string base_, home_, socket_, ipcSocket_;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  pid_t compositor_ = -1;
  int width_ = 0, height_ = 0;
  std::vector<pid_t> launched_;
  std::map<std::string, std::string> env_;
};

}  // namespace e2e
