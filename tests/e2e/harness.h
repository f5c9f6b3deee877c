// The end-to-end harness: a private Xvfb display and a fresh home per test, the real program
// started in them, and what a person or another program can do and see there: windows by name
// and their geometry, keys and clicks, screenshots, repaints, the settings file and the exit
// status. It ends every process it started, and only those.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace e2e {

using Ms = std::chrono::milliseconds;

// Deadlines are generous: a busy CI machine is slower than a desk.
constexpr Ms kStartTimeout{30000};
constexpr Ms kExitTimeout{15000};
// Every program a test starts runs without Mesa's shader cache. Mesa writes the cache from a
// thread of idle priority, which a machine whose every CPU is busy (as a parallel test run keeps
// it) starves; a process with such a thread ends only once it gets a CPU, hundreds of
// milliseconds after its main thread has, and the tests time ends. Each test's home starts
// with an empty cache in any case.
constexpr const char* kNoShaderCacheName = "MESA_SHADER_CACHE_DISABLE";
constexpr const char* kNoShaderCacheValue = "true";

struct WindowInfo {
  unsigned long id = 0;
  int x = 0, y = 0, width = 0, height = 0;
  bool viewable = false;
};

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // top row first, 3 bytes a pixel
  bool ok() const { return width > 0 && height > 0; }
  // Red, green and blue of one pixel, packed 0xRRGGBB.
  std::uint32_t At(int x, int y) const;
};

// The running test as "Suite.Name", fit for a file name: artifacts are named after it.
std::string CurrentTestName();

// A binary PPM (P6, 8 bits a channel) read from a file; an empty image when it is not one.
Image ReadPpm(const std::string& path);

// A desktop of `count` monitors of 1920 x 1080 side by side, the first one primary, on a real
// Xorg server with its dummy video driver: Xvfb shows SDL only one display.
struct SideBySideMonitors {
  int count = 2;
};
constexpr int kMonitorWidth = 1920, kMonitorHeight = 1080;

class Session {
 public:
  // Starts Xvfb with a screen of width x height pixels on a display number it picks itself, and
  // makes an empty home for the program (HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR, TMPDIR).
  explicit Session(int width = 1920, int height = 1080);
  // The same on Xorg with the monitors set up through RandR. Xorg runs only as root here (it
  // needs no console then): otherwise, or when Xorg or its dummy driver is not installed,
  // cannotRun() says so and error() says why.
  explicit Session(SideBySideMonitors monitors);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // False (with the reason in error()) when Xvfb or the home could not be set up.
  bool ok() const { return server_ > 0 && !home_.empty(); }
  const std::string& error() const { return error_; }
  bool cannotRun() const { return cannotRun_; }

  const std::string& display() const { return display_; }  // ":N"
  const std::string& home() const { return home_; }
  std::string ConfigDir() const { return home_ + "/.config"; }
  std::string RuntimeDir() const { return home_ + "/runtime"; }
  std::string TempDir() const { return home_ + "/tmp"; }
  std::string PlatformFolder() const { return ConfigDir() + "/quillfin"; }
  std::string SettingsPath() const { return PlatformFolder() + "/QuillfinScrSet.ini"; }

  // Environment of the programs launched afterwards: set or remove one variable. Every launch
  // starts with SDL_AUDIODRIVER=dummy and the folders above.
  void SetEnv(const std::string& name, const std::string& value) { env_[name] = value; }
  void UnsetEnv(const std::string& name) { env_[name] = kUnset; }

  // The program the launches run: QUILLFIN_BINARY, or a copy of it placed elsewhere.
  void SetProgram(const std::string& path) { program_ = path; }

  // Starts the program; its output goes to a log in QF_ARTIFACT_DIR. Returns its pid, or -1.
  pid_t Launch();
  // The same through a wrapper: prefix is run with the program's path appended (a wrapper
  // that execs it, such as setpriv or env, keeps the pid), and the program's arguments after.
  pid_t Launch(const std::vector<std::string>& prefix, const std::vector<std::string>& args = {});
  // Runs the program with these arguments to its end, as a shell would: its standard output
  // and error in *out and *err, its exit status as WaitForExit gives it; -1 when it was still
  // running at the deadline.
  int RunToEnd(const std::vector<std::string>& args, std::string* out, std::string* err,
               Ms timeout = kExitTimeout);
  // Starts another program (a window manager, a panel) on this display with the same
  // environment; it ends with the session. Returns its pid, or -1.
  pid_t StartProgram(const std::vector<std::string>& argv);
  // Waits for the program to end; its exit code, or 128 + signal when a signal ended it.
  // False when it still runs at the deadline.
  bool WaitForExit(pid_t pid, Ms timeout, int* status);
  bool IsRunning(pid_t pid);

  // Windows whose name is exactly `name` (viewable ones only, when asked).
  std::vector<WindowInfo> FindWindows(const std::string& name, bool viewableOnly = true);
  // Waits until a viewable window of that name exists.
  bool WaitForWindow(const std::string& name, Ms timeout, WindowInfo* out = nullptr);
  // Waits until no viewable window of that name is left.
  bool WaitForNoWindow(const std::string& name, Ms timeout);
  bool GetWindowInfo(unsigned long id, WindowInfo* out);

  // Input through the XTEST extension, as a keyboard and a mouse would give it.
  bool Key(const std::string& keysym);  // e.g. "Escape", "Return", "F1"
  bool MoveMouse(int x, int y);
  bool Click(int x, int y, int button = 1);

  // Pictures of the whole screen: a PNG in QF_ARTIFACT_DIR (returns its path, "" on failure),
  // or the pixels themselves.
  std::string Screenshot(const std::string& name);
  Image Capture();

  // How many times the window's contents were redrawn, counted from outside through the X
  // DAMAGE extension, waiting until `atLeast` or the deadline. Notices within 4 ms of each
  // other are one redraw.
  int CountRepaints(unsigned long window, int atLeast, Ms timeout);
  // The longest time the window went without a repaint while `during` passed, counted the same
  // way from the start of the watch to its end; `during` when the repaints cannot be watched.
  Ms LongestRepaintGap(unsigned long window, Ms during);

  // The settings file as it is now ("" when there is none).
  std::string ReadSettingsFile() const;
  // The log that the programs' standard output and error are appended to, run after run.
  std::string ProgramLogPath() const { return ArtifactPath("quillfin.log"); }
  // The log of what StartProgram started as argv[0] == `program`.
  std::string StartedProgramLogPath(const std::string& program) const;

  // Runs an X tool on this display; its standard output in *out. False when it failed.
  bool RunTool(const std::vector<std::string>& argv, std::string* out = nullptr,
               Ms timeout = Ms{10000});

 private:
  static constexpr const char* kUnset = "\x01unset";
  std::vector<std::string> Environment() const;
  // The temporary home and its folders; false (with error_) when they cannot be made.
  bool MakeHome();
  // Starts the X server `argv`, whose "-displayfd" is followed by kDisplayFdArgument, and waits
  // until it says its display number; its output goes to the artifact `logName`.
  void StartServer(std::vector<std::string> argv, const std::string& logName);
  static constexpr const char* kDisplayFdArgument = "{displayfd}";
  std::string ArtifactPath(const std::string& suffix) const;

  std::string error_;
  std::string display_;
  std::string home_;
  std::string testName_;
  std::string program_ = QUILLFIN_BINARY;
  pid_t server_ = -1;  // Xvfb or Xorg
  bool cannotRun_ = false;
  std::vector<pid_t> launched_;
  std::map<std::string, std::string> env_;
};

}  // namespace e2e
