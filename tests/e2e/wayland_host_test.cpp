// The platform's Wayland host under sway headless, through a client that clears each of its
// surfaces to one colour and tells what the host did: an overlay over every output and the bar
// that ends on a key and on SIGTERM, a wallpaper behind a window, outputs plugged in while it
// runs, a connection handed over in WAYLAND_SOCKET, and nothing drawn under a full-screen
// window.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fault_support.h"
#include "sway_support.h"

namespace {

using e2e::Ms;
using e2e::StartTerminal;
using e2e::SwaySession;
using e2e::WaitUntil;

constexpr std::uint32_t kColour = 0x1f8f5a;  // in no bar, desktop or terminal
// The client's --squares: kSquares squares of kSquareSide pixels.
constexpr int kSquares = 8;
constexpr int kSquareSide = 48;

// The client's report, read back from its log: the lines it wrote so far.
std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const std::string& l : lines) {
    if (l.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

std::size_t Count(const std::vector<std::string>& lines, const std::string& prefix) {
  std::size_t n = 0;
  for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0;
  return n;
}

// The share of `shot` (or of its part x0..x1) in the colour.
double ShareInColour(const e2e::Image& shot, std::uint32_t colour, int x0 = 0, int x1 = -1) {
  if (x1 < 0) x1 = shot.width;
  long in = 0, all = 0;
  for (int y = 0; y < shot.height; y += 4) {
    for (int x = x0; x < x1; x += 4, ++all) in += shot.At(x, y) == colour;
  }
  return all ? static_cast<double>(in) / all : 0;
}

// The client under the session, and what it wrote.
class LayerClient {
 public:
  LayerClient(SwaySession& s, const std::string& role, int keepFd = -1,
              const std::vector<std::string>& options = {})
      : s_(s) {
    program_ = s.CopyProgram(QF_WAYLAND_LAYER_CLIENT);
    char colour[8];
    std::snprintf(colour, sizeof colour, "%06x", kColour);
    std::vector<std::string> argv{program_, role, colour};
    argv.insert(argv.end(), options.begin(), options.end());
    // The report of this run alone: the session appends to a log left by an earlier one.
    std::ofstream(s.LogPath(program_), std::ios::trunc).close();
    if (!program_.empty()) pid_ = s.Launch(argv, keepFd);
  }
  pid_t pid() const { return pid_; }
  std::vector<std::string> Lines() const { return ::Lines(s_.LogPath(program_)); }
  std::string Log() const { return e2e::ReadFile(s_.LogPath(program_)); }
  // Waits until the report holds `count` lines starting with `prefix`.
  bool WaitFor(const std::string& prefix, std::size_t count = 1,
               Ms timeout = e2e::kStartTimeout) const {
    return WaitUntil([&] { return Count(Lines(), prefix) >= count; }, timeout);
  }
  // The frames of surface `id` so far, as its last "frames" line tells them.
  long Frames(int id) const {
    long frames = 0;
    const std::string prefix = "frames " + std::to_string(id) + " ";
    for (const std::string& l : Lines()) {
      if (l.rfind(prefix, 0) == 0) frames = std::stol(l.substr(prefix.size()));
    }
    return frames;
  }
  // CPU time used so far (user and system), in seconds.
  double CpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::vector<std::string> fields;
    std::string field;
    while (rest >> field) fields.push_back(field);
    if (fields.size() < 13) return -1;
    // After the name: state is field 3, utime 14 and stime 15 (counting from 1).
    return (std::stod(fields[11]) + std::stod(fields[12])) / sysconf(_SC_CLK_TCK);
  }

 private:
  SwaySession& s_;
  std::string program_;
  pid_t pid_ = -1;
};

SwaySession::View ViewOf(SwaySession& s, const std::string& appId) {
  for (const SwaySession::View& v : s.Views())
    if (v.appId == appId) return v;
  return {};
}

// Every output, grabbed alone, in the client's colour from top to bottom: the bar too.
void ExpectColoured(SwaySession& s, const std::vector<e2e::OutputInfo>& outputs,
                    const std::string& name) {
  for (const e2e::OutputInfo& o : outputs) {
    s.Screenshot(name + "-" + o.name, o.name);
    const e2e::Image shot = s.Capture(o.name);
    ASSERT_TRUE(shot.ok()) << o.name;
    EXPECT_EQ(ShareInColour(shot, kColour), 1.0) << o.name;
    for (int y = 0; y < SwaySession::kBarHeight; ++y)
      EXPECT_EQ(shot.At(o.width / 2, y), kColour) << o.name << " bar row " << y;
  }
}

struct EndCase {
  const char* name;
  bool byKey;  // else by SIGTERM
};

// Frames that change only a little are shown as far as they changed: in shared memory, a
// framebuffer that lasts and only what changed copied (the way where EGL tells no buffer age),
// and through EGL's window surfaces. Either way the output must show every square the client
// added, one a frame and each told as the only pixels drawn, on the colour of the first frame.
struct FramesCase {
  const char* name;
  const char* frames;  // the client's --frames
  const char* method;  // what the host then says it uses
};

class WaylandHostFrames : public ::testing::TestWithParam<FramesCase> {};

TEST_P(WaylandHostFrames, ShowEveryChangeOnTheFirstFramesPicture) {
  SwaySession s(1, 1280, 720);
  START_SWAY(s);
  LayerClient client(s, "--overlay", -1, {"--squares", "--frames", GetParam().frames});
  ASSERT_GT(client.pid(), 0);
  ASSERT_TRUE(client.WaitFor("squares-done 1")) << client.Log();
  EXPECT_TRUE(Has(client.Lines(), std::string("host layer_shell=1")));
  const std::string method = std::string("frames=") + GetParam().method;
  bool said = false;
  for (const std::string& l : client.Lines()) said = said || l.find(method) != std::string::npos;
  EXPECT_TRUE(said) << client.Log();
  // The compositor shows the last commit by the next output frame; the picture is then still.
  const e2e::OutputInfo output = s.Outputs().at(0);
  e2e::Image shot;
  long wrong = 0;
  WaitUntil(
      [&] {
        shot = s.Capture(output.name);
        if (!shot.ok() || shot.width != 1280 || shot.height != 720) return false;
        wrong = 0;
        for (int y = 0; y < shot.height; ++y) {
          for (int x = 0; x < shot.width; ++x) {
            std::uint32_t expected = kColour;
            for (int k = 1; k <= kSquares; ++k) {
              const int left = 40 + 110 * k, bottom = 30 + 61 * k;
              const int top = shot.height - bottom - kSquareSide;
              if (x >= left && x < left + kSquareSide && y >= top && y < top + kSquareSide)
                expected = (static_cast<std::uint32_t>(0x1c * k) << 16) |
                           (static_cast<std::uint32_t>(0xff - 0x18 * k) << 8) |
                           static_cast<std::uint32_t>(0x40 + 0x10 * k);
            }
            wrong += shot.At(x, y) != expected;
          }
        }
        return wrong == 0;
      },
      Ms{5000});
  s.Screenshot(std::string("squares-") + GetParam().name, output.name);
  EXPECT_TRUE(shot.ok());
  EXPECT_EQ(wrong, 0) << "pixels other than the squares on the colour";
  kill(client.pid(), SIGTERM);
  int status = -1;
  EXPECT_TRUE(s.WaitForExit(client.pid(), e2e::kExitTimeout, &status));
}

INSTANTIATE_TEST_SUITE_P(Sway, WaylandHostFrames,
                         ::testing::Values(FramesCase{"SharedMemory", "shm", "shm-damage"},
                                           FramesCase{"EglWindow", "egl", "egl-swap"}),
                         [](const auto& info) { return std::string(info.param.name); });

class WaylandHostOverlay : public ::testing::TestWithParam<EndCase> {};

TEST_P(WaylandHostOverlay, CoversEveryOutputAndTheBarAndEnds) {
  SwaySession s(2, 1280, 720);
  START_SWAY(s);
  // A window the overlay must cover too.
  ASSERT_GT(StartTerminal(s, "qf-under"), 0);
  s.Screenshot("before");
  LayerClient client(s, "--overlay");
  ASSERT_GT(client.pid(), 0);
  ASSERT_TRUE(client.WaitFor("first-frame", 2)) << client.Log();
  const std::vector<std::string> lines = client.Lines();
  EXPECT_TRUE(Has(lines, "host layer_shell=1")) << client.Log();
  EXPECT_TRUE(Has(lines, "added 1 1280x720 scale 1")) << client.Log();
  EXPECT_TRUE(Has(lines, "added 2 1280x720 scale 1")) << client.Log();
  // Each first frame within a second of its surface's first configure.
  for (const std::string& l : lines) {
    if (l.rfind("first-frame", 0) == 0) {
      EXPECT_LT(std::stol(l.substr(l.rfind(' '))), 1000) << l;
    }
  }
  const std::vector<e2e::OutputInfo> outputs = s.Outputs();
  ASSERT_EQ(outputs.size(), 2u);
  // The compositor shows the overlay a moment after the first frame: look until it does.
  ASSERT_TRUE(WaitUntil([&] { return ShareInColour(s.Capture(), kColour) == 1.0; }))
      << s.Screenshot("not-covered");
  ExpectColoured(s, outputs, "overlay");

  if (GetParam().byKey) {
    ASSERT_TRUE(s.Key("a"));
    ASSERT_TRUE(client.WaitFor("end")) << client.Log();
  } else {
    ASSERT_EQ(kill(client.pid(), SIGTERM), 0);
  }
  int status = -1;
  ASSERT_TRUE(s.WaitForExit(client.pid(), e2e::kExitTimeout, &status)) << client.Log();
  EXPECT_EQ(status, 0) << client.Log();
  EXPECT_TRUE(Has(client.Lines(), "stopped")) << client.Log();
  // The surfaces went with it: the desktop and the bar are back.
  ASSERT_TRUE(WaitUntil([&] { return ShareInColour(s.Capture(), kColour) == 0; }))
      << s.Screenshot("left-behind");
}

INSTANTIATE_TEST_SUITE_P(Sway, WaylandHostOverlay,
                         ::testing::Values(EndCase{"OnAKey", true}, EndCase{"OnSigterm", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without sway's own background client, whose surface would lie over the wallpaper's in the
// same layer (as a user of a live wallpaper leaves out sway's `output * bg`).
TEST(WaylandHost, WallpaperShowsAroundAWindowInFront) {
  SwaySession s(2, 1280, 720, false);
  START_SWAY(s);
  LayerClient client(s, "--background");
  ASSERT_GT(client.pid(), 0);
  ASSERT_TRUE(client.WaitFor("first-frame", 2)) << client.Log();
  EXPECT_TRUE(Has(client.Lines(), "host layer_shell=1")) << client.Log();
  // A floating window in the middle of the first output, in front of the wallpaper.
  ASSERT_GT(StartTerminal(s, "qf-front"), 0);
  ASSERT_TRUE(s.Msg({"[app_id=qf-front]", "floating", "enable,", "resize", "set", "400", "300,",
                     "move", "position", "center"}));
  const std::vector<e2e::OutputInfo> outputs = s.Outputs();
  ASSERT_EQ(outputs.size(), 2u);
  SwaySession::View front;
  ASSERT_TRUE(WaitUntil([&] {
    front = ViewOf(s, "qf-front");
    // The title bar is not part of the window's own rectangle.
    return front.width == 400 && front.height > 250 && front.height <= 300;
  })) << front.width
      << "x" << front.height;
  // The window drawn in its place, the wallpaper all around it and on the other output, the bar
  // over both.
  e2e::Image shot;
  ASSERT_TRUE(WaitUntil([&] {
    shot = s.Capture();
    return shot.ok() && shot.At(front.x - 20, front.y + 100) == kColour &&
           shot.At(front.x + 200, front.y + 100) != kColour;
  })) << s.Screenshot("no-wallpaper");
  s.Screenshot("wallpaper");
  const int below = SwaySession::kBarHeight + 20;
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{
           {front.x - 20, front.y + 100},
           {front.x + 420, front.y + 100},
           {front.x + 200, front.y - 50},
           {front.x + 200, front.y + front.height + 20},
           {outputs[0].width / 2, below},
           {outputs[1].x + outputs[1].width / 2, outputs[1].height / 2}}) {
    EXPECT_EQ(shot.At(x, y), kColour) << x << "," << y;
  }
  for (const auto& [x, y] :
       std::vector<std::pair<int, int>>{{front.x + 10, front.y + 10},
                                        {front.x + 200, front.y + front.height / 2},
                                        {front.x + 390, front.y + front.height - 10}}) {
    EXPECT_NE(shot.At(x, y), kColour) << "inside the window at " << x << "," << y;
  }
  for (const e2e::OutputInfo& o : outputs)
    EXPECT_EQ(shot.At(o.x + o.width / 2, 3), SwaySession::kBarColour) << o.name;
  // The wallpaper takes no input: a key goes to the window, not to an end.
  ASSERT_TRUE(s.Key("a"));
  EXPECT_TRUE(client.WaitFor("frames 1", 2)) << client.Log();
  EXPECT_FALSE(Has(client.Lines(), "end")) << client.Log();
  EXPECT_TRUE(s.IsRunning(client.pid()));
}

TEST(WaylandHost, AnOutputPluggedInGetsASurface) {
  SwaySession s(1, 1280, 720);
  START_SWAY(s);
  LayerClient client(s, "--overlay");
  ASSERT_GT(client.pid(), 0);
  ASSERT_TRUE(client.WaitFor("first-frame 1")) << client.Log();
  std::string added;
  ASSERT_TRUE(s.AddOutput(&added));
  ASSERT_TRUE(client.WaitFor("first-frame 2")) << client.Log();
  EXPECT_TRUE(Has(client.Lines(), "added 2 1280x720 scale 1")) << client.Log();
  ASSERT_TRUE(WaitUntil([&] { return ShareInColour(s.Capture(added), kColour) == 1.0; }))
      << s.Screenshot("not-covered", added);
  s.Screenshot("plugged-in", added);
  EXPECT_TRUE(s.IsRunning(client.pid()));
}

struct RoleCase {
  const char* name;
  const char* role;
};

class WaylandHostHandedOver : public ::testing::TestWithParam<RoleCase> {};

// As a locker's own compositor starts its background program: the connection already open,
// its descriptor in WAYLAND_SOCKET, and neither WAYLAND_DISPLAY nor DISPLAY.
TEST_P(WaylandHostHandedOver, SocketDraws) {
  SwaySession s(2, 1280, 720, false);
  START_SWAY(s);
  std::unique_ptr<LayerClient> client;
  ASSERT_TRUE(e2e::LaunchHandedOver(s, [&](int fd) {
    client = std::make_unique<LayerClient>(s, GetParam().role, fd);
  })) << s.SocketPath();
  ASSERT_GT(client->pid(), 0);
  ASSERT_TRUE(client->WaitFor("first-frame", 2)) << client->Log();
  // Drawn where the compositor shows it: everything for a saver, all but the bar for a
  // wallpaper.
  const bool overlay = std::string(GetParam().role) == "--overlay";
  for (const e2e::OutputInfo& o : s.Outputs()) {
    ASSERT_TRUE(WaitUntil([&] {
      const double share = ShareInColour(s.Capture(o.name), kColour);
      return overlay ? share == 1.0 : share > 0.9;
    })) << s.Screenshot("not-drawn", o.name);
    s.Screenshot(std::string("handed-over-") + o.name, o.name);
  }
  ASSERT_EQ(kill(client->pid(), SIGTERM), 0);
  int status = -1;
  ASSERT_TRUE(s.WaitForExit(client->pid(), e2e::kExitTimeout, &status));
  EXPECT_EQ(status, 0) << client->Log();
}

INSTANTIATE_TEST_SUITE_P(Sway, WaylandHostHandedOver,
                         ::testing::Values(RoleCase{"Saver", "--overlay"},
                                           RoleCase{"Wallpaper", "--background"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The frames of each surface over `span`: how many more each drew.
std::map<int, long> FramesOver(const LayerClient& client, Ms span) {
  std::map<int, long> before{{1, client.Frames(1)}, {2, client.Frames(2)}};
  std::this_thread::sleep_for(span);
  return {{1, client.Frames(1) - before[1]}, {2, client.Frames(2) - before[2]}};
}

// Waits until the surfaces' frames settle as `expected` says (true: drawing goes on).
bool WaitForDrawing(const LayerClient& client, std::map<int, bool> expected,
                    std::map<int, long>* seen) {
  return WaitUntil([&] {
    *seen = FramesOver(client, Ms{1500});
    for (const auto& [id, drawing] : expected) {
      if (((*seen)[id] > 0) != drawing) return false;
    }
    return true;
  });
}

TEST(WaylandHost, WallpaperUnderFullScreenWindowsDrawsNothing) {
  SwaySession s(2, 1280, 720, false);
  START_SWAY(s);
  LayerClient client(s, "--background");
  ASSERT_GT(client.pid(), 0);
  ASSERT_TRUE(client.WaitFor("frames 2")) << client.Log();
  ASSERT_TRUE(Has(client.Lines(), "host layer_shell=1 power=1 toplevels=1")) << client.Log();
  const std::vector<e2e::OutputInfo> outputs = s.Outputs();
  ASSERT_EQ(outputs.size(), 2u);
  std::map<int, long> seen;
  ASSERT_TRUE(WaitForDrawing(client, {{1, true}, {2, true}}, &seen)) << client.Log();

  // A full-screen window on one output stops that output's surface alone.
  ASSERT_TRUE(s.Msg({"focus", "output", outputs[0].name}));
  ASSERT_GT(StartTerminal(s, "qf-full-1"), 0);
  ASSERT_TRUE(s.Msg({"[app_id=qf-full-1]", "fullscreen", "enable"}));
  const bool oneStops = WaitUntil([&] {
    seen = FramesOver(client, Ms{1500});
    return (seen[1] == 0) != (seen[2] == 0);
  });
  EXPECT_TRUE(oneStops) << "frames over 1.5 s: " << seen[1] << " and " << seen[2];
  s.Screenshot("one-covered");

  // With both covered, the process sleeps.
  ASSERT_TRUE(s.Msg({"focus", "output", outputs[1].name}));
  ASSERT_GT(StartTerminal(s, "qf-full-2"), 0);
  ASSERT_TRUE(s.Msg({"[app_id=qf-full-2]", "fullscreen", "enable"}));
  ASSERT_TRUE(WaitForDrawing(client, {{1, false}, {2, false}}, &seen))
      << "frames over 1.5 s: " << seen[1] << " and " << seen[2];
  s.Screenshot("both-covered");
  const double before = client.CpuSeconds();
  std::this_thread::sleep_for(Ms{5000});  // the span measured, not a wait for an event
  const double cpu = client.CpuSeconds() - before;
  std::printf("wallpaper under full-screen windows: %.3f s of CPU over 5 s\n", cpu);
  RecordProperty("cpu_seconds_over_5s", std::to_string(cpu));
  EXPECT_GE(before, 0);
  EXPECT_LT(cpu, 0.3);

  // Uncovered, it draws again.
  ASSERT_TRUE(s.Msg({"[app_id=qf-full-1]", "fullscreen", "disable"}));
  ASSERT_TRUE(s.Msg({"[app_id=qf-full-2]", "kill"}));
  ASSERT_TRUE(WaitForDrawing(client, {{1, true}, {2, true}}, &seen))
      << "frames over 1.5 s: " << seen[1] << " and " << seen[2];
}

// The names in `folder` that start with `prefix`.
std::vector<std::string> NamesIn(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir)) {
      if (std::string(e->d_name).rfind(prefix, 0) == 0) names.push_back(e->d_name);
    }
    closedir(dir);
  }
  return names;
}

// An output unplugged: wlroots' headless backend cannot take one away, but its Wayland backend
// can. A second sway runs inside the first with two outputs, each a window of the first; the
// client runs in the inner one, and closing one of those windows unplugs that output. An
// output made afterwards is plugged in anew.
TEST(WaylandHost, OutputsUnpluggedAndPluggedInANestedCompositor) {
  SwaySession s(1, 1280, 720);
  START_SWAY(s);
  const std::string outer = s.SocketPath().substr(s.SocketPath().rfind('/') + 1);
  const std::string config = s.home() + "/nested.config";
  std::ofstream(config) << "xwayland disable\n";
  s.SetEnv("WLR_BACKENDS", "wayland");
  s.SetEnv("WLR_RENDERER", "pixman");
  s.SetEnv("WLR_WL_OUTPUTS", "2");
  const pid_t nested = s.Launch({"sway", "--config", config});
  for (const char* name : {"WLR_BACKENDS", "WLR_RENDERER", "WLR_WL_OUTPUTS"}) s.UnsetEnv(name);
  ASSERT_GT(nested, 0);
  // Ready when its own sockets are there.
  std::string display, ipc;
  const bool ready = WaitUntil([&] {
    if (!s.IsRunning(nested)) return true;
    for (const std::string& name : NamesIn(s.RuntimeDir(), "wayland-")) {
      if (name != outer && name.find(".lock") == std::string::npos) display = name;
    }
    const std::string mine = "." + std::to_string(nested) + ".sock";
    for (const std::string& name : NamesIn(s.RuntimeDir(), "sway-ipc.")) {
      if (name.size() > mine.size() &&
          name.compare(name.size() - mine.size(), mine.size(), mine) == 0)
        ipc = s.RuntimeDir() + "/" + name;
    }
    return !display.empty() && !ipc.empty();
  });
  ASSERT_TRUE(ready && s.IsRunning(nested)) << e2e::ReadFile(s.LogPath("sway"));
  const auto nestedWindows = [&] {
    std::vector<SwaySession::View> found;
    for (const SwaySession::View& v : s.Views())
      if (v.pid == nested) found.push_back(v);
    return found;
  };
  ASSERT_TRUE(WaitUntil([&] { return nestedWindows().size() == 2; }))
      << e2e::ReadFile(s.LogPath("sway"));

  s.SetEnv("WAYLAND_DISPLAY", display);
  LayerClient client(s, "--overlay");
  s.SetEnv("WAYLAND_DISPLAY", outer);
  ASSERT_GT(client.pid(), 0);
  ASSERT_TRUE(client.WaitFor("first-frame", 2)) << client.Log();
  // Both inner outputs covered, as the outer compositor shows their windows.
  const auto covered = [&](const SwaySession::View& w) {
    const e2e::Image shot = s.Capture();
    return shot.ok() && shot.At(w.x + w.width / 2, w.y + w.height / 2) == kColour &&
           shot.At(w.x + 5, w.y + 5) == kColour;
  };
  ASSERT_TRUE(WaitUntil([&] {
    const std::vector<SwaySession::View> windows = nestedWindows();
    return windows.size() == 2 && covered(windows[0]) && covered(windows[1]);
  })) << s.Screenshot("not-covered");
  s.Screenshot("two-inner-outputs");

  // One output window closed: its surface goes, the other stays and the client goes on.
  const SwaySession::View gone = nestedWindows()[1];
  ASSERT_TRUE(s.Msg({"[title=\"" + gone.title + "\"]", "kill"})) << gone.title;
  ASSERT_TRUE(client.WaitFor("removed")) << client.Log();
  EXPECT_EQ(Count(client.Lines(), "removed"), 1u) << client.Log();
  ASSERT_TRUE(WaitUntil([&] { return nestedWindows().size() == 1; }));
  EXPECT_TRUE(s.IsRunning(client.pid())) << client.Log();
  const long before = client.Frames(1) + client.Frames(2);
  EXPECT_TRUE(WaitUntil([&] { return client.Frames(1) + client.Frames(2) > before + 30; }))
      << client.Log();

  // An output plugged into the inner compositor gets a surface of its own.
  ASSERT_TRUE(s.Msg({"-s", ipc, "create_output"}));
  ASSERT_TRUE(client.WaitFor("first-frame 3")) << client.Log();
  ASSERT_TRUE(WaitUntil([&] {
    const std::vector<SwaySession::View> windows = nestedWindows();
    return windows.size() == 2 && covered(windows[0]) && covered(windows[1]);
  })) << s.Screenshot("new-not-covered");
  s.Screenshot("plugged-in-again");
}

struct ScaleCase {
  const char* name;
  const char* scale;
  double pixelsPerUnit;
  // Shown one to one. Not at 1.5 under sway 1.7, which has no fractional-scale protocol: it
  // rounds the output's 853.3 units to 853 and stretches the 1280 pixels over 1279.5, so the
  // board drifts by up to half a pixel across the output (where a doubled buffer squeezed to
  // 1.5 would be a flat blend everywhere).
  bool exact;
};

class WaylandHostScaled : public ::testing::TestWithParam<ScaleCase> {};

// A scaled output gets a buffer of the output's own pixels, which the compositor shows one to
// one where it can: a checkerboard of single pixels comes out exact, neither blurred nor cut.
TEST_P(WaylandHostScaled, DrawsTheOutputsOwnPixels) {
  const ScaleCase& c = GetParam();
  SwaySession s(1, 1280, 720);
  START_SWAY(s);
  const std::string output = s.Outputs().at(0).name;
  ASSERT_TRUE(s.Msg({"output", output, "scale", c.scale}));
  LayerClient client(s, "--overlay", -1, {"--checker"});
  ASSERT_GT(client.pid(), 0);
  ASSERT_TRUE(client.WaitFor("first-frame 1")) << client.Log();
  std::string added;
  for (const std::string& l : client.Lines())
    if (l.rfind("added 1 ", 0) == 0) added = l;
  double scale = 0;
  ASSERT_EQ(std::sscanf(added.c_str(), "added 1 1280x720 scale %lf", &scale), 1) << client.Log();
  EXPECT_NEAR(scale, c.pixelsPerUnit, 0.01) << added;
  e2e::Image shot;
  const auto exact = [&] {
    shot = s.Capture(output);
    if (shot.width != 1280 || shot.height != 720) return false;
    for (int y = 0; y < shot.height; ++y) {
      for (int x = 0; x < shot.width; ++x) {
        const std::uint32_t want = (x + y) % 2 ? 0u : kColour;
        const std::uint32_t other = (x + y) % 2 ? kColour : 0u;
        // Which of the two starts the board depends on the buffer's row order: either, but
        // the same everywhere.
        if (shot.At(x, y) != (shot.At(0, 0) == kColour ? want : other)) return false;
      }
    }
    return true;
  };
  // Shown over the bar and the desktop first.
  ASSERT_TRUE(WaitUntil([&] {
    const e2e::Image shot = s.Capture(output);
    return shot.ok() && shot.At(640, 3) != SwaySession::kBarColour &&
           shot.At(640, 360) != SwaySession::kDesktopColour;
  })) << s.Screenshot("not-shown", output);
  if (c.exact) {
    EXPECT_TRUE(WaitUntil(exact)) << s.Screenshot("not-exact", output);
  }
  s.Screenshot("checker", output);
}

INSTANTIATE_TEST_SUITE_P(Sway, WaylandHostScaled,
                         ::testing::Values(ScaleCase{"Doubled", "2", 2.0, true},
                                           ScaleCase{"OneAndAHalf", "1.5", 1.5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where there is no layer shell, as with weston, a saver gets a full-screen window on every
// output. weston's headless backend offers no screencopy for grim: what shows is the client's
// own read-back of its first frame, and the size weston gave the window.
TEST(WaylandHost, SaverWithoutLayerShellTakesFullScreenWindows) {
  if (access("/usr/bin/weston", X_OK) != 0)
    GTEST_SKIP() << "weston is not installed (scripts/install-deps installs it)";
  SwaySession s(1, 640, 480);  // for its user and folders; weston runs beside it
  START_SWAY(s);
  const pid_t weston =
      s.Launch({"weston", "--backend=headless-backend.so", "--use-pixman", "--width=1024",
                "--height=600", "--socket=qf-weston", "--idle-time=0"});
  ASSERT_GT(weston, 0);
  ASSERT_TRUE(WaitUntil(
      [&] { return !s.IsRunning(weston) || !NamesIn(s.RuntimeDir(), "qf-weston").empty(); }));
  if (!s.IsRunning(weston))
    GTEST_SKIP() << "weston cannot start here:\n" << e2e::ReadFile(s.LogPath("weston"));
  s.SetEnv("WAYLAND_DISPLAY", "qf-weston");
  LayerClient client(s, "--overlay");
  ASSERT_GT(client.pid(), 0);
  ASSERT_TRUE(client.WaitFor("frames 1", 2)) << client.Log();
  const std::vector<std::string> lines = client.Lines();
  EXPECT_TRUE(Has(lines, "host layer_shell=0")) << client.Log();
  EXPECT_TRUE(Has(lines, "added 1 1024x600 scale 1")) << client.Log();
  char colour[16];
  std::snprintf(colour, sizeof colour, "%06x", kColour);
  EXPECT_TRUE(Has(lines, std::string("read-back 1 ") + colour)) << client.Log();
  ASSERT_EQ(kill(client.pid(), SIGTERM), 0);
  int status = -1;
  ASSERT_TRUE(s.WaitForExit(client.pid(), e2e::kExitTimeout, &status));
  EXPECT_EQ(status, 0) << client.Log();
}

// A saver on an output the idle daemon powered off draws nothing. wlroots 0.15 cannot power
// off an output of its headless backend, nor one of its Wayland backend ("Failed to commit
// output"): where the compositor keeps it on, the test says so and is skipped.
TEST(WaylandHost, SaverOnAPoweredOffOutputDrawsNothing) {
  SwaySession s(1, 1280, 720);
  START_SWAY(s);
  LayerClient client(s, "--overlay");
  ASSERT_GT(client.pid(), 0);
  ASSERT_TRUE(client.WaitFor("frames 1")) << client.Log();
  ASSERT_TRUE(Has(client.Lines(), "host layer_shell=1 power=1")) << client.Log();
  const std::string output = s.Outputs().at(0).name;
  ASSERT_TRUE(s.Msg({"output", output, "dpms", "off"}));
  const bool off = WaitUntil(
      [&] {
        std::string text;
        s.Msg({"-t", "get_outputs", "--raw"}, &text);
        for (const e2e::Json& o : e2e::Json::Parse(text).items)
          if (o["name"].text == output)
            return o["dpms"].type == e2e::Json::Type::kBool && !o["dpms"].boolean;
        return false;
      },
      Ms{3000});
  if (!off) GTEST_SKIP() << "sway keeps " << output << " powered here (wlroots' headless backend)";
  ASSERT_TRUE(WaitUntil([&] {
    const long before = client.Frames(1);
    std::this_thread::sleep_for(Ms{1500});
    return client.Frames(1) == before;
  })) << client.Log();
  const double before = client.CpuSeconds();
  std::this_thread::sleep_for(Ms{5000});  // the span measured, not a wait for an event
  const double cpu = client.CpuSeconds() - before;
  std::printf("saver on a powered-off output: %.3f s of CPU over 5 s\n", cpu);
  EXPECT_LT(cpu, 0.3);
  ASSERT_TRUE(s.Msg({"output", output, "dpms", "on"}));
  const long frames = client.Frames(1);
  EXPECT_TRUE(WaitUntil([&] { return client.Frames(1) > frames; })) << client.Log();
}

}  // namespace
