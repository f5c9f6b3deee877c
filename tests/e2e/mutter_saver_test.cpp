// The aquarium as a saver under GNOME's compositor, mutter, headless with virtual monitors. It
// offers no layer shell, so --saver takes a full-screen window on every monitor. mutter has
// neither screencopy for grim nor a virtual keyboard for wtype: what shows is what mutter
// configured the windows to and what the program drew into them, both told by the wayland_tap
// preload (every xdg_toplevel.configure as it arrived, and the back buffer read just before a
// swap). On one monitor, on two, and on one at scale 2, whose window is configured in units and
// drawn at every pixel.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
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

  // The first monitor (of `size`) at a whole scale, as GNOME's display settings set it: through
  // mutter's own D-Bus interface, for this run only. False, with what gdbus said, when mutter
  // did not take it.
  bool Scale(const Size& size, int scale, std::string* said) {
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
    // Method 1: temporary. A logical monitor at 0,0, this scale, no transform, primary, of the
    // virtual monitor in its only mode.
    return run({"org.gnome.Mutter.DisplayConfig.ApplyMonitorsConfig", std::to_string(serial), "1",
                "[(0, 0, " + std::to_string(scale) + ".0, 0, true, [('Meta-0', '" + size.Text() +
                    "@60.000', @a{sv} {})])]",
                "@a{sv} {}"});
  }

 private:
  SwaySession& s_;
  pid_t bus_ = -1, mutter_ = -1;
  bool ok_ = false;
  std::string why_;
};

// The last configure of each window, as the tap logged them: its size and its states.
struct Configure {
  Size size{0, 0};
  std::vector<std::string> states;
  bool Has(const std::string& state) const {
    return std::find(states.begin(), states.end(), state) != states.end();
  }
};
std::map<unsigned, Configure> LastConfigures(const std::string& path) {
  std::map<unsigned, Configure> windows;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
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

struct MonitorsCase {
  const char* name;
  std::vector<Size> monitors;  // of different sizes, which tell the windows' monitors apart
  int scale;                   // of the first monitor: its window is configured in units
};

class MutterSaver : public ::testing::TestWithParam<MonitorsCase> {};

TEST_P(MutterSaver, FullScreenWindowOnEveryMonitorDrawsTheAquariumAndEndsOnSigterm) {
  for (const char* tool : {"/usr/bin/mutter", "/usr/bin/dbus-daemon", "/usr/bin/gdbus"}) {
    if (access(tool, X_OK) != 0)
      GTEST_SKIP() << tool << " is not installed (scripts/install-deps installs it)";
  }
  const MonitorsCase& c = GetParam();
  // What the windows are configured to (in units) and drawn at (in pixels).
  std::vector<Size> monitors = c.monitors, units = c.monitors;
  units[0] = {units[0].width / c.scale, units[0].height / c.scale};
  std::sort(monitors.begin(), monitors.end());
  std::sort(units.begin(), units.end());
  SwaySession s(1, 640, 480);  // for its user and folders; mutter runs beside it
  START_SWAY(s);
  const std::string settings = e2e::WriteUserSettings(s);
  ASSERT_NE(settings, "");
  Mutter mutter(s, c.monitors);
  if (!mutter.ok()) GTEST_SKIP() << mutter.why();
  std::string said;
  if (c.scale != 1) {
    ASSERT_TRUE(mutter.Scale(c.monitors[0], c.scale, &said)) << said;
  }

  const std::string tap = s.RuntimeDir() + "/tap";
  ASSERT_EQ(mkdir(tap.c_str(), 0700), 0);
  ASSERT_EQ(chown(tap.c_str(), s.uid(), s.gid()), 0);
  const std::string shim = s.CopyProgram(QF_WAYLAND_TAP);
  const std::string program = s.CopyProgram(QUILLFIN_BINARY);
  ASSERT_NE(shim, "");
  ASSERT_NE(program, "");
  s.SetEnv("LD_PRELOAD", shim);
  s.SetEnv("QF_WAYLAND_TAP_DIR", tap);
  std::ofstream(s.LogPath(program), std::ios::trunc).close();
  const std::vector<std::string> runtimeBefore = e2e::FolderEntries(s.RuntimeDir());
  const pid_t saver = s.Launch({program, "--saver", "--fish", "12"});
  ASSERT_GT(saver, 0);
  const auto log = [&] { return e2e::ReadFile(s.LogPath(program)); };

  // A window on each monitor, configured full screen at that monitor's size in units.
  std::map<unsigned, Configure> windows;
  std::vector<Size> configured;
  const bool fullScreen = WaitUntil([&] {
    windows = LastConfigures(tap + "/configures");
    configured.clear();
    for (const auto& [id, c] : windows) {
      if (c.Has("fullscreen")) configured.push_back(c.size);
    }
    std::sort(configured.begin(), configured.end());
    return configured == units;
  });
  EXPECT_TRUE(fullScreen) << "monitors " << Sizes(units) << ", full-screen windows "
                          << Sizes(configured) << "\n"
                          << e2e::ReadFile(tap + "/configures") << log();
  EXPECT_EQ(windows.size(), monitors.size()) << e2e::ReadFile(tap + "/configures");

  // The aquarium drawn in each, at all its monitor's pixels: not the fogged first frame, nothing
  // black.
  std::vector<Size> drawn;
  std::string why;
  const bool scenes = WaitUntil([&] {
    drawn.clear();
    why.clear();
    for (std::size_t i = 1; i <= monitors.size(); ++i) {
      const e2e::Image frame = e2e::ReadPpm(tap + "/frame-" + std::to_string(i) + ".ppm");
      const e2e::PictureFacts facts = e2e::Judge(frame);
      if (!frame.ok() || !e2e::ShowsScene(facts) || e2e::LooksFoggedWhite(facts)) {
        why += "surface " + std::to_string(i) + ": " + Describe(facts) + "\n";
        continue;
      }
      drawn.push_back({frame.width, frame.height});
    }
    std::sort(drawn.begin(), drawn.end());
    return drawn == monitors;
  });
  for (std::size_t i = 1; i <= monitors.size(); ++i) {
    const std::string name = "frame-" + std::to_string(i) + ".ppm";
    std::ifstream in(tap + "/" + name, std::ios::binary);
    std::ofstream(s.ArtifactPath(name), std::ios::binary) << in.rdbuf();
  }
  EXPECT_TRUE(scenes) << why << "drawn at " << Sizes(drawn) << "\n" << log();
  EXPECT_NE(access((tap + "/frame-" + std::to_string(monitors.size() + 1) + ".ppm").c_str(), F_OK),
            0)
      << "more surfaces than monitors";
  EXPECT_EQ(log().find("SDL's windows instead"), std::string::npos) << log();

  ASSERT_EQ(kill(saver, SIGTERM), 0);
  int status = -1;
  ASSERT_TRUE(s.WaitForExit(saver, e2e::kExitTimeout, &status)) << log();
  EXPECT_EQ(status, 128 + SIGTERM) << log();
  EXPECT_EQ(e2e::ReadFile(settings), e2e::UserSettings());
  EXPECT_EQ(e2e::FolderEntries(s.home() + "/tmp"), std::vector<std::string>{});
  EXPECT_EQ(e2e::FolderEntries(s.RuntimeDir()), runtimeBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Mutter, MutterSaver,
    ::testing::Values(MonitorsCase{"OneMonitor", {{1024, 600}}, 1},
                      MonitorsCase{"TwoMonitors", {{1024, 600}, {800, 480}}, 1},
                      // mutter offers scale 2 only where the units are 1024 x 600 or more.
                      MonitorsCase{"DoubledMonitor", {{2048, 1200}}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
