// The aquarium as a saver under GNOME's compositor, mutter, headless with virtual monitors. It
// offers no layer shell, so --saver takes a full-screen window on every monitor. mutter has
// neither screencopy for grim nor a virtual keyboard for wtype: what shows is what mutter
// configured the windows to and what the program drew into them, both told by the wayland_tap
// preload (every xdg_toplevel.configure as it arrived, and the back buffer read just before a
// swap). On one monitor, on two, and on one at scale 2, whose window is configured in units and
// drawn at every pixel; a monitor turned off and on again; and what EGL offers a client there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "sway_support.h"

namespace {

using e2e::Describe;
using e2e::SwaySession;
using e2e::WaitUntil;

constexpr const char* kDisplayName = "qf-mutter";

struct Size {
  int width, height;
  bool operator<(const Size& o) const {
    return width != o.width ? width < o.width : height < o.height;
  }
  bool operator==(const Size& o) const { return width == o.width && height == o.height; }
  std::string Text() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// mutter headless as the session's user, beside the session's sway, with a session bus of its
// own in the user's runtime folder: mutter stops at its start without a bus ("assertion failed:
// (session_bus)") or without XDG_RUNTIME_DIR. The clients launched afterwards connect to it.
class Mutter {
 public:
  Mutter(SwaySession& s, const std::vector<Size>& monitors) : s_(s) {
    const std::string bus = s.RuntimeDir() + "/bus";
    s.UnsetEnv("WAYLAND_DISPLAY");
    bus_ = s.Launch({"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + bus});
    if (bus_ <= 0 ||
        !WaitUntil([&] { return !s.IsRunning(bus_) || access(bus.c_str(), F_OK) == 0; }) ||
        !s.IsRunning(bus_)) {
      why_ = "dbus-daemon could not start here:\n" + e2e::ReadFile(s.LogPath("dbus-daemon"));
      return;
    }
    s.SetEnv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + bus);
    std::vector<std::string> argv{"mutter", "--headless", "--wayland", "--no-x11",
                                  std::string("--wayland-display=") + kDisplayName};
    for (const Size& m : monitors) {
      argv.push_back("--virtual-monitor");
      argv.push_back(m.Text());
    }
    mutter_ = s.Launch(argv);
    const std::string socket = s.RuntimeDir() + "/" + kDisplayName;
    if (mutter_ <= 0 ||
        !WaitUntil([&] { return !s.IsRunning(mutter_) || access(socket.c_str(), F_OK) == 0; }) ||
        !s.IsRunning(mutter_)) {
      why_ = "mutter could not start here:\n" + e2e::ReadFile(s.LogPath("mutter"));
      return;
    }
    s.SetEnv("WAYLAND_DISPLAY", kDisplayName);
    ok_ = true;
  }
  ~Mutter() {
    for (const pid_t pid : {mutter_, bus_}) {
      int status = 0;
      if (pid > 0 && kill(pid, SIGTERM) == 0) s_.WaitForExit(pid, e2e::kExitTimeout, &status);
    }
  }
  Mutter(const Mutter&) = delete;
  Mutter& operator=(const Mutter&) = delete;

  bool ok() const { return ok_; }
  const std::string& why() const { return why_; }

  // The monitors on, side by side from the left, the first one primary, as GNOME's display
  // settings arrange them: through mutter's own D-Bus interface, for this run only. Each is
  // the virtual monitor of that index (made with its size) at a whole scale; one left out is
  // turned off, as if unplugged. False, with what gdbus said, when mutter did not take it.
  struct On {
    int index;
    Size size;
    int scale;
  };
  bool Arrange(const std::vector<On>& monitors, std::string* said) {
    const std::vector<std::string> call{"gdbus",
                                        "call",
                                        "--session",
                                        "--dest",
                                        "org.gnome.Mutter.DisplayConfig",
                                        "--object-path",
                                        "/org/gnome/Mutter/DisplayConfig",
                                        "--method"};
    const auto run = [&](std::vector<std::string> args) {
      args.insert(args.begin(), call.begin(), call.end());
      std::ofstream(s_.LogPath("gdbus"), std::ios::trunc).close();
      const pid_t pid = s_.Launch(args);
      int status = -1;
      const bool ran = pid > 0 && s_.WaitForExit(pid, e2e::kExitTimeout, &status) && status == 0;
      *said = e2e::ReadFile(s_.LogPath("gdbus"));
      return ran;
    };
    // The state's serial, which the change must name: "(uint32 2, [...".
    unsigned serial = 0;
    if (!run({"org.gnome.Mutter.DisplayConfig.GetCurrentState"}) ||
        std::sscanf(said->c_str(), "(uint32 %u,", &serial) != 1)
      return false;
    // Each logical monitor: x, y, scale, no transform, primary, and its one monitor in its only
    // mode.
    std::string logical;
    int x = 0;
    for (const On& m : monitors) {
      logical += logical.empty() ? "[" : ", ";
      logical += "(" + std::to_string(x) + ", 0, " + std::to_string(m.scale) + ".0, 0, " +
                 (x == 0 ? "true" : "false") + ", [('Meta-" + std::to_string(m.index) + "', '" +
                 m.size.Text() + "@60.000', @a{sv} {})])";
      x += m.size.width / m.scale;
    }
    // Method 1: temporary.
    return run({"org.gnome.Mutter.DisplayConfig.ApplyMonitorsConfig", std::to_string(serial), "1",
                logical + "]", "@a{sv} {}"});
  }

 private:
  SwaySession& s_;
  pid_t bus_ = -1, mutter_ = -1;
  bool ok_ = false;
  std::string why_;
};

// The last configure of each window, as the tap logged them from line `from` (counted from 0)
// on: its size and its states.
struct Configure {
  Size size{0, 0};
  std::vector<std::string> states;
  bool Has(const std::string& state) const {
    return std::find(states.begin(), states.end(), state) != states.end();
  }
};
std::map<unsigned, Configure> LastConfigures(const std::string& path, std::size_t from = 0) {
  std::map<unsigned, Configure> windows;
  std::ifstream in(path);
  std::string line;
  for (std::size_t n = 0; std::getline(in, line); ++n) {
    if (n < from) continue;
    std::istringstream words(line);
    std::string word, size;
    unsigned id = 0;
    Configure c;
    if (!(words >> word >> id >> size) || word != "configure" ||
        std::sscanf(size.c_str(), "%dx%d", &c.size.width, &c.size.height) != 2)
      continue;
    while (words >> word) c.states.push_back(word);
    windows[id] = c;
  }
  return windows;
}

std::string Sizes(std::vector<Size> sizes) {
  std::string text;
  for (const Size& s : sizes) text += s.Text() + " ";
  return text;
}

// The program as a saver under mutter, with the tap preloaded into it: what mutter configured
// its windows to, and what it drew into them.
class Saver {
 public:
  explicit Saver(SwaySession& s) : s_(s), tap_(s.RuntimeDir() + "/tap") {
    if (mkdir(tap_.c_str(), 0700) != 0 || chown(tap_.c_str(), s.uid(), s.gid()) != 0) return;
    const std::string shim = s.CopyProgram(QF_WAYLAND_TAP);
    program_ = s.CopyProgram(QUILLFIN_BINARY);
    if (shim.empty() || program_.empty()) return;
    s.SetEnv("LD_PRELOAD", shim);
    s.SetEnv("QF_WAYLAND_TAP_DIR", tap_);
    std::ofstream(s.LogPath(program_), std::ios::trunc).close();
    runtimeBefore_ = e2e::FolderEntries(s.RuntimeDir());
    pid_ = s.Launch({program_, "--saver", "--fish", "12"});
    s.UnsetEnv("LD_PRELOAD");
  }
  pid_t pid() const { return pid_; }
  std::string Log() const { return e2e::ReadFile(s_.LogPath(program_)); }
  std::string Configures() const { return e2e::ReadFile(tap_ + "/configures"); }
  // The windows configured from the configure `from` (counted from 0) on.
  std::map<unsigned, Configure> Windows(std::size_t from = 0) const {
    return LastConfigures(tap_ + "/configures", from);
  }
  std::size_t ConfigureCount() const {
    const std::string text = Configures();
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  }
  // The runtime folder's entries before the program started.
  const std::vector<std::string>& runtimeBefore() const { return runtimeBefore_; }

  // The last frame read back from the surface `number` (from 1), when it shows the aquarium
  // (not the fogged first frame, nothing black); else an empty image and what it showed in
  // *why.
  e2e::Image Scene(int number, std::string* why) const {
    e2e::Image frame = e2e::ReadPpm(FramePath(number));
    const e2e::PictureFacts facts = e2e::Judge(frame);
    if (frame.ok() && e2e::ShowsScene(facts) && !e2e::LooksFoggedWhite(facts)) return frame;
    *why += "surface " + std::to_string(number) + ": " + Describe(facts) + "\n";
    return {};
  }
  bool HasSurface(int number) const { return access(FramePath(number).c_str(), F_OK) == 0; }
  bool Destroyed(int number) const {
    return e2e::ReadFile(tap_ + "/surfaces").find("destroyed " + std::to_string(number) + "\n") !=
           std::string::npos;
  }
  // What the tap wrote of surfaces destroyed.
  std::string Surfaces() const { return e2e::ReadFile(tap_ + "/surfaces"); }
  void KeepFrame(int number) const {
    std::ifstream in(FramePath(number), std::ios::binary);
    std::ofstream(s_.ArtifactPath("frame-" + std::to_string(number) + ".ppm"), std::ios::binary)
        << in.rdbuf();
  }

 private:
  std::string FramePath(int number) const {
    return tap_ + "/frame-" + std::to_string(number) + ".ppm";
  }
  SwaySession& s_;
  std::string tap_, program_;
  std::vector<std::string> runtimeBefore_;
  pid_t pid_ = -1;
};

// mutter and the tools that drive it, or why the test cannot run.
bool HasTools(std::string* why) {
  for (const char* tool : {"/usr/bin/mutter", "/usr/bin/dbus-daemon", "/usr/bin/gdbus"}) {
    if (access(tool, X_OK) != 0) {
      *why = std::string(tool) + " is not installed (scripts/install-deps installs it)";
      return false;
    }
  }
  return true;
}

// Skips the test, with the reason, where mutter is missing or cannot start here; else `mutter`
// runs with these monitors.
#define START_MUTTER(s, mutter, monitors)             \
  do {                                                \
    std::string missing;                              \
    if (!HasTools(&missing)) GTEST_SKIP() << missing; \
    START_SWAY(s);                                    \
    mutter = std::make_unique<Mutter>(s, monitors);   \
    if (!mutter->ok()) GTEST_SKIP() << mutter->why(); \
  } while (0)

struct MonitorsCase {
  const char* name;
  std::vector<Size> monitors;  // of different sizes, which tell the windows' monitors apart
  int scale;                   // of the first monitor: its window is configured in units
};

class MutterSaver : public ::testing::TestWithParam<MonitorsCase> {};

TEST_P(MutterSaver, FullScreenWindowOnEveryMonitorDrawsTheAquariumAndEndsOnSigterm) {
  const MonitorsCase& c = GetParam();
  // What the windows are configured to (in units) and drawn at (in pixels).
  std::vector<Size> monitors = c.monitors, units = c.monitors;
  units[0] = {units[0].width / c.scale, units[0].height / c.scale};
  std::sort(monitors.begin(), monitors.end());
  std::sort(units.begin(), units.end());
  SwaySession s(1, 640, 480);  // for its user and folders; mutter runs beside it
  std::unique_ptr<Mutter> mutter;
  START_MUTTER(s, mutter, c.monitors);
  const std::string settings = e2e::WriteUserSettings(s);
  ASSERT_NE(settings, "");
  std::string said;
  if (c.scale != 1) {
    ASSERT_TRUE(mutter->Arrange({{0, c.monitors[0], c.scale}}, &said)) << said;
  }
  Saver saver(s);
  ASSERT_GT(saver.pid(), 0);

  // A window on each monitor, configured full screen at that monitor's size in units.
  std::map<unsigned, Configure> windows;
  std::vector<Size> configured;
  const bool fullScreen = WaitUntil([&] {
    windows = saver.Windows();
    configured.clear();
    for (const auto& [id, c] : windows) {
      if (c.Has("fullscreen")) configured.push_back(c.size);
    }
    std::sort(configured.begin(), configured.end());
    return configured == units;
  });
  EXPECT_TRUE(fullScreen) << "monitors " << Sizes(units) << ", full-screen windows "
                          << Sizes(configured) << "\n"
                          << saver.Configures() << saver.Log();
  EXPECT_EQ(windows.size(), monitors.size()) << saver.Configures();

  // The aquarium drawn in each, at all its monitor's pixels.
  std::vector<Size> drawn;
  std::string why;
  const int surfaces = static_cast<int>(monitors.size());
  const bool scenes = WaitUntil([&] {
    drawn.clear();
    why.clear();
    for (int i = 1; i <= surfaces; ++i) {
      const e2e::Image frame = saver.Scene(i, &why);
      if (frame.ok()) drawn.push_back({frame.width, frame.height});
    }
    std::sort(drawn.begin(), drawn.end());
    return drawn == monitors;
  });
  for (int i = 1; i <= surfaces; ++i) saver.KeepFrame(i);
  EXPECT_TRUE(scenes) << why << "drawn at " << Sizes(drawn) << "\n" << saver.Log();
  EXPECT_FALSE(saver.HasSurface(surfaces + 1)) << "more surfaces than monitors";
  EXPECT_EQ(saver.Log().find("SDL's windows instead"), std::string::npos) << saver.Log();

  ASSERT_EQ(kill(saver.pid(), SIGTERM), 0);
  int status = -1;
  ASSERT_TRUE(s.WaitForExit(saver.pid(), e2e::kExitTimeout, &status)) << saver.Log();
  EXPECT_EQ(status, 128 + SIGTERM) << saver.Log();
  EXPECT_EQ(e2e::ReadFile(settings), e2e::UserSettings());
  EXPECT_EQ(e2e::FolderEntries(s.home() + "/tmp"), std::vector<std::string>{});
  EXPECT_EQ(e2e::FolderEntries(s.RuntimeDir()), saver.runtimeBefore());
}

INSTANTIATE_TEST_SUITE_P(
    Mutter, MutterSaver,
    ::testing::Values(MonitorsCase{"OneMonitor", {{1024, 600}}, 1},
                      MonitorsCase{"TwoMonitors", {{1024, 600}, {800, 480}}, 1},
                      // mutter offers scale 2 only where the units are 1024 x 600 or more.
                      MonitorsCase{"DoubledMonitor", {{2048, 1200}}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A monitor turned off (in GNOME's display settings, or as if unplugged) takes its window and
// its surface with it while the other monitor's draws on; turned on again, it gets new ones.
TEST(MutterSaverMonitors, OneTurnedOffLosesItsWindowAndTurnedOnGetsANewOne) {
  const Size wide{1024, 600}, small{800, 480};
  SwaySession s(1, 640, 480);
  std::unique_ptr<Mutter> mutter;
  START_MUTTER(s, mutter, (std::vector<Size>{wide, small}));
  Saver saver(s);
  ASSERT_GT(saver.pid(), 0);
  std::string why;
  ASSERT_TRUE(WaitUntil([&] {
    why.clear();
    return saver.Scene(1, &why).ok() && saver.Scene(2, &why).ok();
  })) << why
      << saver.Log();
  const int smallSurface = saver.Scene(1, &why).width == small.width ? 1 : 2;
  std::string said;
  ASSERT_TRUE(mutter->Arrange({{0, wide, 1}}, &said)) << said;
  ASSERT_TRUE(WaitUntil([&] { return saver.Destroyed(smallSurface); }))
      << "surface " << smallSurface << " is the small one; destroyed:\n"
      << saver.Surfaces() << saver.Log();
  EXPECT_FALSE(saver.Destroyed(3 - smallSurface));
  EXPECT_TRUE(s.IsRunning(saver.pid())) << saver.Log();

  // A window configured full screen on the monitor back (the client may give it the old one's
  // object id), and a new surface.
  const std::size_t off = saver.ConfigureCount();
  ASSERT_TRUE(mutter->Arrange({{0, wide, 1}, {1, small, 1}}, &said)) << said;
  const bool newWindow = WaitUntil([&] {
    for (const auto& [id, c] : saver.Windows(off)) {
      if (c.Has("fullscreen") && c.size == small) return true;
    }
    return false;
  });
  EXPECT_TRUE(newWindow) << saver.Configures();
  e2e::Image frame;
  EXPECT_TRUE(WaitUntil([&] {
    why.clear();
    frame = saver.Scene(3, &why);
    return frame.width == small.width && frame.height == small.height;
  })) << why
      << saver.Log();
  saver.KeepFrame(3);
  EXPECT_FALSE(saver.Destroyed(3 - smallSurface));

  ASSERT_EQ(kill(saver.pid(), SIGTERM), 0);
  int status = -1;
  ASSERT_TRUE(s.WaitForExit(saver.pid(), e2e::kExitTimeout, &status)) << saver.Log();
  EXPECT_EQ(status, 128 + SIGTERM) << saver.Log();
}

TEST(MutterHeadless, EglOnThisDriver) {
  SwaySession s(1, 640, 480);
  std::unique_ptr<Mutter> mutter;
  START_MUTTER(s, mutter, (std::vector<Size>{{1024, 600}}));
  e2e::CheckEglProbe(s, "mutter headless");
}

}  // namespace
