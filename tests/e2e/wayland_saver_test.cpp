// The aquarium in the program's own Wayland surfaces under sway headless: --saver covers every
// output, a window and the bar, leaves the settings file as it was and ends on a key and by the
// signal on SIGTERM; --wallpaper shows around a window in front and outlasts a key; both draw on
// a connection handed over in WAYLAND_SOCKET; and --wallpaper outside Wayland says why it
// cannot run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fault_support.h"
#include "processes.h"
#include "stand_in_daemon.h"
#include "sway_support.h"

namespace {

using e2e::Describe;
using e2e::Ms;
using e2e::StartTerminal;
using e2e::SwaySession;
using e2e::WaitUntil;
using e2e::WriteUserSettings;

constexpr int kWidth = 960, kHeight = 540;

// The rectangle x, y, width x height of `from`, cut to it.
e2e::Image Crop(const e2e::Image& from, int x, int y, int width, int height) {
  e2e::Image part;
  x = std::max(0, x);
  y = std::max(0, y);
  part.width = std::max(0, std::min(width, from.width - x));
  part.height = std::max(0, std::min(height, from.height - y));
  for (int row = y; row < y + part.height; ++row) {
    const auto start = from.rgb.begin() + (static_cast<long>(row) * from.width + x) * 3;
    part.rgb.insert(part.rgb.end(), start, start + static_cast<long>(part.width) * 3);
  }
  return part;
}

// The program under the session, started as its user, with a settings file of the user's.
class Aquarium {
 public:
  Aquarium(SwaySession& s, const std::vector<std::string>& args, int keepFd = -1) : s_(s) {
    program_ = s.CopyProgram(QUILLFIN_BINARY);
    std::ofstream(s.LogPath(program_), std::ios::trunc).close();
    std::vector<std::string> argv{program_};
    argv.insert(argv.end(), args.begin(), args.end());
    if (!program_.empty()) pid_ = s.Launch(argv, keepFd);
  }
  pid_t pid() const { return pid_; }
  std::string Log() const { return e2e::ReadFile(s_.LogPath(program_)); }

 private:
  SwaySession& s_;
  std::string program_;
  pid_t pid_ = -1;
};

// Whether the aquarium fills this part of the screen: many colours, nothing black, not white.
bool ShowsAquarium(const e2e::Image& part) { return e2e::ShowsScene(e2e::Judge(part)); }

// The program's windows in the compositor's tree: none where it draws in layer surfaces.
std::size_t ViewsOf(SwaySession& s, pid_t pid) {
  std::size_t n = 0;
  for (const SwaySession::View& v : s.Views()) n += v.pid == pid;
  return n;
}

// Every output shows the aquarium from top to bottom, the bar's rows too.
bool CoversEveryOutput(SwaySession& s, const std::vector<e2e::OutputInfo>& outputs,
                       std::string* why) {
  for (const e2e::OutputInfo& o : outputs) {
    const e2e::Image shot = s.Capture(o.name);
    if (!shot.ok()) {
      *why = "no picture of " + o.name;
      return false;
    }
    const e2e::PictureFacts facts = e2e::Judge(shot);
    if (!e2e::ShowsScene(facts) || e2e::LooksFoggedWhite(facts)) {
      *why = o.name + ": " + Describe(facts);
      return false;
    }
    for (int x = 0; x < o.width; x += 16) {
      for (int y = 0; y < SwaySession::kBarHeight; ++y) {
        if (shot.At(x, y) == SwaySession::kBarColour) {
          *why = o.name + ": the bar shows at " + std::to_string(x) + "," + std::to_string(y);
          return false;
        }
      }
    }
  }
  return true;
}

struct EndCase {
  const char* name;
  bool byKey;  // else by SIGTERM
  int status;
};

class WaylandSaver : public ::testing::TestWithParam<EndCase> {};

TEST_P(WaylandSaver, CoversEveryOutputTheBarAndAWindowAndEnds) {
  SwaySession s(2, kWidth, kHeight);
  START_SWAY(s);
  const std::string settings = e2e::WriteUserSettings(s, e2e::UserSettings());
  ASSERT_NE(settings, "");
  ASSERT_GT(StartTerminal(s, "qf-under"), 0);
  s.Screenshot("before");
  Aquarium saver(s, {"--saver", "--fish", "12"});
  ASSERT_GT(saver.pid(), 0);
  const std::vector<e2e::OutputInfo> outputs = s.Outputs();
  ASSERT_EQ(outputs.size(), 2u);
  std::string why;
  ASSERT_TRUE(WaitUntil([&] { return CoversEveryOutput(s, outputs, &why); }))
      << why << "\n"
      << s.Screenshot("not-covered") << "\n"
      << saver.Log();
  for (const e2e::OutputInfo& o : outputs) s.Screenshot("saver-" + o.name, o.name);
  // Layer surfaces, not windows of the compositor's tree.
  EXPECT_EQ(ViewsOf(s, saver.pid()), 0u);
  EXPECT_EQ(saver.Log().find("SDL's windows instead"), std::string::npos) << saver.Log();

  if (GetParam().byKey) {
    ASSERT_TRUE(s.Key("a"));
  } else {
    ASSERT_EQ(kill(saver.pid(), SIGTERM), 0);
  }
  int status = -1;
  ASSERT_TRUE(s.WaitForExit(saver.pid(), e2e::kExitTimeout, &status)) << saver.Log();
  EXPECT_EQ(status, GetParam().status) << saver.Log();
  EXPECT_EQ(e2e::ReadFile(settings), e2e::UserSettings());
  EXPECT_EQ(e2e::FolderEntries(s.home() + "/tmp"), std::vector<std::string>{});
  // The bar and the window are back.
  ASSERT_TRUE(WaitUntil([&] {
    const e2e::Image shot = s.Capture(outputs[0].name);
    return shot.ok() && shot.At(outputs[0].width / 2, 3) == SwaySession::kBarColour;
  })) << s.Screenshot("left-behind");
}

INSTANTIATE_TEST_SUITE_P(Sway, WaylandSaver,
                         ::testing::Values(EndCase{"OnAKey", true, 0},
                                           EndCase{"OnSigterm", false, 128 + SIGTERM}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without sway's own background client, whose surface would lie over the wallpaper's in the
// same layer (as the README says to leave out `output * bg`).
TEST(WaylandWallpaper, ShowsAroundAWindowInFrontAndOutlastsAKey) {
  SwaySession s(2, kWidth, kHeight, false);
  START_SWAY(s);
  const std::string settings = e2e::WriteUserSettings(s, e2e::UserSettings());
  ASSERT_NE(settings, "");
  Aquarium wallpaper(s, {"--wallpaper", "--fish", "12"});
  ASSERT_GT(wallpaper.pid(), 0);
  const std::vector<e2e::OutputInfo> outputs = s.Outputs();
  ASSERT_EQ(outputs.size(), 2u);
  // The aquarium below the bar on both outputs.
  const int below = SwaySession::kBarHeight + 20;
  ASSERT_TRUE(WaitUntil([&] {
    const e2e::Image shot = s.Capture();
    if (!shot.ok()) return false;
    for (const e2e::OutputInfo& o : outputs)
      if (!ShowsAquarium(Crop(shot, o.x, below, o.width, o.height - below))) return false;
    return true;
  })) << s.Screenshot("no-wallpaper")
      << "\n"
      << wallpaper.Log();
  EXPECT_EQ(ViewsOf(s, wallpaper.pid()), 0u);

  // A floating window in the middle of the first output, in front of the wallpaper.
  ASSERT_GT(StartTerminal(s, "qf-front"), 0);
  ASSERT_TRUE(s.Msg({"[app_id=qf-front]", "floating", "enable,", "resize", "set", "400", "300,",
                     "move", "position", "center"}));
  SwaySession::View front;
  ASSERT_TRUE(WaitUntil([&] {
    for (const SwaySession::View& v : s.Views())
      if (v.appId == "qf-front") front = v;
    return front.width == 400 && front.height > 250 && front.height <= 300;
  })) << front.width
      << "x" << front.height;
  e2e::Image shot;
  const auto windowInFront = [&] {
    shot = s.Capture();
    if (!shot.ok()) return false;
    // The terminal's own few colours inside, the aquarium on every side of it.
    const e2e::PictureFacts inside =
        e2e::Judge(Crop(shot, front.x + 20, front.y + 20, front.width - 40, front.height - 40));
    return inside.distinctColours < 16 &&
           ShowsAquarium(Crop(shot, 0, below, front.x - 10, kHeight - below)) &&
           ShowsAquarium(Crop(shot, front.x + front.width + 10, below,
                              kWidth - front.x - front.width - 10, kHeight - below)) &&
           ShowsAquarium(Crop(shot, outputs[1].x, below, outputs[1].width, kHeight - below));
  };
  ASSERT_TRUE(WaitUntil(windowInFront)) << s.Screenshot("not-in-front");
  s.Screenshot("wallpaper");
  for (const e2e::OutputInfo& o : outputs)
    EXPECT_EQ(shot.At(o.x + o.width / 2, 3), SwaySession::kBarColour) << o.name;

  // A key goes to the window; the wallpaper draws on.
  ASSERT_TRUE(s.Key("a"));
  const e2e::Image afterKey = s.Capture(outputs[1].name);
  ASSERT_TRUE(WaitUntil([&] {
    const e2e::Image later = s.Capture(outputs[1].name);
    return later.ok() && later.rgb != afterKey.rgb;
  })) << "the wallpaper stopped drawing";
  EXPECT_TRUE(s.IsRunning(wallpaper.pid())) << wallpaper.Log();

  ASSERT_EQ(kill(wallpaper.pid(), SIGTERM), 0);
  int status = -1;
  ASSERT_TRUE(s.WaitForExit(wallpaper.pid(), e2e::kExitTimeout, &status));
  EXPECT_EQ(status, 128 + SIGTERM) << wallpaper.Log();
  EXPECT_EQ(e2e::ReadFile(settings), e2e::UserSettings());
}

struct RoleCase {
  const char* name;
  const char* option;
};

class WaylandAquariumHandedOver : public ::testing::TestWithParam<RoleCase> {};

// As a locker's own compositor starts its background program.
TEST_P(WaylandAquariumHandedOver, SocketDraws) {
  SwaySession s(2, kWidth, kHeight, false);
  START_SWAY(s);
  std::unique_ptr<Aquarium> aquarium;
  ASSERT_TRUE(e2e::LaunchHandedOver(s, [&](int fd) {
    aquarium = std::make_unique<Aquarium>(
        s, std::vector<std::string>{GetParam().option, "--fish", "12"}, fd);
  })) << s.SocketPath();
  ASSERT_GT(aquarium->pid(), 0);
  const int below = SwaySession::kBarHeight + 20;
  for (const e2e::OutputInfo& o : s.Outputs()) {
    ASSERT_TRUE(WaitUntil([&] {
      const e2e::Image shot = s.Capture(o.name);
      return shot.ok() && ShowsAquarium(Crop(shot, 0, below, o.width, o.height - below));
    })) << s.Screenshot("not-drawn", o.name)
        << "\n"
        << aquarium->Log();
    s.Screenshot(std::string("handed-over-") + o.name, o.name);
  }
  ASSERT_EQ(kill(aquarium->pid(), SIGTERM), 0);
  int status = -1;
  ASSERT_TRUE(s.WaitForExit(aquarium->pid(), e2e::kExitTimeout, &status));
  EXPECT_EQ(status, 128 + SIGTERM) << aquarium->Log();
}

INSTANTIATE_TEST_SUITE_P(Sway, WaylandAquariumHandedOver,
                         ::testing::Values(RoleCase{"Saver", "--saver"},
                                           RoleCase{"Wallpaper", "--wallpaper"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Outside a Wayland session, or with SDL told to take X11, the wallpaper has nowhere to go: it
// says so and ends with status 1 before it opens anything (no server is needed to see it).
TEST(WaylandWallpaper, OutsideWaylandSaysWhyAndEnds) {
  const std::vector<std::vector<std::string>> environments = {
      {"DISPLAY=:389"},
      {"DISPLAY=:389", "WAYLAND_DISPLAY=wayland-q389", "SDL_VIDEODRIVER=x11"},
  };
  for (const std::vector<std::string>& vars : environments) {
    char home[] = "/tmp/qf-wallpaper-XXXXXX";
    ASSERT_NE(mkdtemp(home), nullptr);
    std::vector<std::string> env{std::string("HOME=") + home, std::string("TMPDIR=") + home,
                                 "PATH=/usr/bin:/bin"};
    env.insert(env.end(), vars.begin(), vars.end());
    const std::string errors = std::string(home) + "/errors";
    const int errFd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(errFd, 0);
    const pid_t pid = e2e::Spawn({QUILLFIN_BINARY, "--wallpaper"}, env, -1, errFd);
    close(errFd);
    ASSERT_GT(pid, 0);
    int status = -1;
    ASSERT_TRUE(e2e::WaitPid(pid, e2e::kExitTimeout, &status));
    EXPECT_EQ(status, 1) << vars.back();
    EXPECT_NE(e2e::ReadFile(errors).find("--wallpaper needs a Wayland compositor with layer shell"),
              std::string::npos)
        << e2e::ReadFile(errors);
    unlink(errors.c_str());
    EXPECT_EQ(e2e::FolderEntries(home), std::vector<std::string>{}) << "nothing made in the home";
    rmdir(home);
  }
}

}  // namespace
