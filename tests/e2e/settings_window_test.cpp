// The settings window as a user meets it: values changed with the keyboard and saved into the
// settings file, the live preview running inside the window and restarted on a change, and
// what closing, a kill, no display and an unwritable file do.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fault_support.h"
#include "harness.h"

namespace {

using e2e::Ms;

const char kTitle[] = "Quillfin Settings";
const char kDirtyTitle[] = "*Quillfin Settings";
const std::string kSettingsProgram = std::string(QUILLFIN_BUILD_DIR) + "/quillfin-settings";

bool WaitFor(const std::function<bool()>& done, Ms timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(Ms{50});
  }
  return done();
}

std::vector<std::string> CommandLineOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  std::vector<std::string> args;
  std::string arg;
  while (std::getline(in, arg, '\0')) args.push_back(arg);
  return args;
}

// A process that exists and has not ended (a zombie has ended).
bool Alive(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return false;
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// The live children of `parent` started as `quillfin --window-id ID`, with their ids.
std::vector<std::pair<pid_t, std::string>> Previews(pid_t parent) {
  std::vector<std::pair<pid_t, std::string>> found;
  DIR* dir = opendir("/proc");
  if (!dir) return found;
  while (dirent* e = readdir(dir)) {
    const pid_t pid = static_cast<pid_t>(atoi(e->d_name));
    if (pid <= 0) continue;
    std::ifstream in(std::string("/proc/") + e->d_name + "/stat");
    std::string line;
    if (!std::getline(in, line)) continue;
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    std::string state;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid != parent || state == "Z") continue;
    const std::vector<std::string> args = CommandLineOf(pid);
    if (args.size() == 3 && args[1] == "--window-id") found.emplace_back(pid, args[2]);
  }
  closedir(dir);
  return found;
}

// Dark pixels of text in the band of rows y0..y1 of the screen.
int TextPixels(const e2e::Image& image, int y0, int y1, int width) {
  int dark = 0;
  for (int y = y0; y <= y1 && y < image.height; ++y) {
    for (int x = 0; x < width && x < image.width; ++x) {
      const std::uint32_t c = image.At(x, y);
      if (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 100) ++dark;
    }
  }
  return dark;
}

class SettingsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s_.ok()) << s_.error();
    s_.SetProgram(kSettingsProgram);
    s_.SetEnv("NO_AT_BRIDGE", "1");  // no accessibility bus to wait for on a bare display
    ASSERT_TRUE(s_.RunTool({"mkdir", "-p", s_.PlatformFolder()}));
  }

  // Starts the window and gives it the keyboard.
  pid_t Start(const std::vector<std::string>& prefix = {}) {
    const pid_t pid = prefix.empty() ? s_.Launch() : s_.Launch(prefix);
    EXPECT_GT(pid, 0);
    e2e::WindowInfo w;
    EXPECT_TRUE(s_.WaitForWindow(kTitle, e2e::kStartTimeout, &w));
    window_ = w.id;
    Focus(window_);
    return pid;
  }
  void Focus(unsigned long id) {
    EXPECT_TRUE(s_.RunTool({"xdotool", "windowfocus", "--sync", std::to_string(id)}));
  }
  // Keys one after the other, each to the focused window.
  void Keys(std::initializer_list<const char*> keys) {
    for (const char* key : keys) EXPECT_TRUE(s_.Key(key)) << key;
  }
  bool FileHas(const std::string& line) {
    return s_.ReadSettingsFile().find(line) != std::string::npos;
  }
  void ExpectEnds(pid_t pid, int expected) {
    int status = -1;
    ASSERT_TRUE(s_.WaitForExit(pid, e2e::kExitTimeout, &status));
    EXPECT_EQ(status, expected);
  }
  // Answers a question box of the window by its button's mnemonic.
  void Answer(const char* title, const char* key) {
    e2e::WindowInfo box;
    ASSERT_TRUE(s_.WaitForWindow(title, e2e::kStartTimeout, &box)) << title;
    Focus(box.id);
    Keys({key});
  }

  e2e::Session s_{1280, 800};
  unsigned long window_ = 0;
};

// The light and a fish count changed with the keyboard alone, then saved: the file holds the
// new values and everything else it held.
TEST_F(SettingsWindowTest, KeyboardChangesAreSavedAndTheRestOfTheFileKept) {
  ASSERT_TRUE(e2e::WriteFile(s_.SettingsPath(),
                             "; mine\n[Aquarium Settings]\nLIGHTQIANGDU=0\nMy Key=kept\n"
                             "[Fish Number]\nFish0=2\n[Somewhere]\nelse=1\n"));
  const pid_t pid = Start();
  // Fish page: the first species' count, typed over.
  Keys({"alt+f", "alt+1", "ctrl+a", "7", "Tab"});
  // Scene page: the light all the way down.
  Keys({"alt+n", "alt+l", "Home"});
  ASSERT_TRUE(s_.WaitForWindow(kDirtyTitle, Ms{5000})) << "the title shows unsaved changes";
  const std::string shot = s_.Screenshot("settings-window");
  EXPECT_FALSE(shot.empty());
  Keys({"alt+s"});
  ASSERT_TRUE(
      WaitFor([&] { return FileHas("LIGHTQIANGDU=100\n") && FileHas("Fish0=7\n"); }, Ms{10000}))
      << s_.ReadSettingsFile();
  const std::string text = s_.ReadSettingsFile();
  for (const char* kept :
       {"; mine\n[Aquarium Settings]\n", "My Key=kept\n", "[Somewhere]\nelse=1\n"})
    EXPECT_NE(text.find(kept), std::string::npos) << kept << " in\n" << text;
  ASSERT_TRUE(s_.WaitForWindow(kTitle, Ms{5000})) << "saved: no unsaved changes";
  Keys({"alt+c"});
  ExpectEnds(pid, 0);
}

// The aquarium runs in a window inside the settings window, reading a private copy of the
// settings; a change restarts it once a moment later, the user's file stays as it was, and
// closing the window ends it.
TEST_F(SettingsWindowTest, PreviewRunsInsideAndRestartsOnAChange) {
  ASSERT_TRUE(e2e::WriteFile(s_.SettingsPath(), "[Aquarium Settings]\nLIGHTQIANGDU=0\n"));
  const std::string before = s_.ReadSettingsFile();
  const pid_t pid = Start();
  std::vector<std::pair<pid_t, std::string>> previews;
  ASSERT_TRUE(WaitFor([&] { return (previews = Previews(pid)).size() == 1; }, e2e::kStartTimeout));
  const pid_t first = previews[0].first;
  // Its window lies inside ours.
  std::string tree;
  ASSERT_TRUE(s_.RunTool({"xwininfo", "-tree", "-id", std::to_string(window_)}, &tree));
  EXPECT_NE(tree.find(previews[0].second + " "), std::string::npos) << tree;
  // A copy of the settings in its own config folder, never the user's.
  std::ifstream env("/proc/" + std::to_string(first) + "/environ", std::ios::binary);
  std::string var, config;
  while (std::getline(env, var, '\0'))
    if (var.rfind("XDG_CONFIG_HOME=", 0) == 0) config = var.substr(16);
  EXPECT_FALSE(config.empty());
  EXPECT_NE(config, s_.ConfigDir());

  // Several steps of a slider: one restart, with the new value in the copy.
  Keys({"alt+n", "alt+l", "Left", "Left", "Left"});
  ASSERT_TRUE(WaitFor(
      [&] {
        previews = Previews(pid);
        return previews.size() == 1 && previews[0].first != first;
      },
      Ms{10000}));
  EXPECT_FALSE(Alive(first));
  const pid_t second = previews[0].first;
  EXPECT_NE(e2e::ReadFile(config + "/quillfin/QuillfinScrSet.ini").find("LIGHTQIANGDU=3\n"),
            std::string::npos);
  std::this_thread::sleep_for(Ms{1500});  // long past the restart delay: no more restarts
  previews = Previews(pid);
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_EQ(previews[0].first, second);
  s_.Screenshot("settings-window-preview");
  EXPECT_EQ(s_.ReadSettingsFile(), before) << "the preview writes nothing";

  // Close asks about the unsaved change; closing without saving ends the preview too.
  Keys({"alt+c"});
  Answer("Unsaved Changes", "alt+w");
  ExpectEnds(pid, 0);
  EXPECT_TRUE(WaitFor([&] { return !Alive(second); }, Ms{5000}));
  EXPECT_EQ(s_.ReadSettingsFile(), before);
  EXPECT_FALSE(WaitFor(
      [&] {
        struct stat st;
        return stat(config.c_str(), &st) == 0;
      },
      Ms{0}))
      << "the private folder is removed";
}

// A settings program that is killed outright takes its preview with it.
TEST_F(SettingsWindowTest, PreviewEndsWhenTheProgramIsKilled) {
  const pid_t pid = Start();
  std::vector<std::pair<pid_t, std::string>> previews;
  ASSERT_TRUE(WaitFor([&] { return (previews = Previews(pid)).size() == 1; }, e2e::kStartTimeout));
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  ExpectEnds(pid, 128 + SIGKILL);
  EXPECT_TRUE(WaitFor([&] { return !Alive(previews[0].first); }, Ms{10000}));
}

// The file changed on disk while the window was open (as a running aquarium's Fish Settings
// does): the save asks, and overwriting writes the window's values over it while keeping the
// keys the window does not show.
TEST_F(SettingsWindowTest, AFileChangedOnDiskIsAskedAbout) {
  ASSERT_TRUE(e2e::WriteFile(s_.SettingsPath(), "[Aquarium Settings]\nLIGHTQIANGDU=0\n"));
  const pid_t pid = Start();
  Keys({"alt+n", "alt+l", "End", "Left"});  // 99 per cent
  ASSERT_TRUE(s_.WaitForWindow(kDirtyTitle, Ms{5000}));
  ASSERT_TRUE(e2e::WriteFile(s_.SettingsPath(),
                             "[Aquarium Settings]\nLIGHTQIANGDU=0\n[Other]\nadded=yes\n"));
  Focus(window_);
  Keys({"alt+s"});
  Answer("Changed on Disk", "alt+o");
  ASSERT_TRUE(WaitFor([&] { return FileHas("LIGHTQIANGDU=1\n"); }, Ms{10000}))
      << s_.ReadSettingsFile();
  EXPECT_TRUE(FileHas("[Other]\nadded=yes\n"));
  Focus(window_);
  Keys({"alt+c"});
  ExpectEnds(pid, 0);
}

// Pictures picked in the file chooser: one that does not decode is refused with its reason,
// one that does is listed and saved.
TEST_F(SettingsWindowTest, AFilePickThatDoesNotDecodeIsRefusedWithItsReason) {
  const std::string broken = s_.home() + "/broken.jpg", photo = s_.home() + "/photo.png";
  ASSERT_TRUE(e2e::WriteFile(broken, "not a picture\n"));
  ASSERT_TRUE(s_.RunTool({"convert", "-size", "64x48", "gradient:navy-cyan", photo}));
  const pid_t pid = Start();
  for (const std::string& path : {broken, photo}) {
    Focus(window_);
    Keys({"alt+i", "alt+a"});
    e2e::WindowInfo chooser;
    ASSERT_TRUE(s_.WaitForWindow("Add Pictures", e2e::kStartTimeout, &chooser));
    Focus(chooser.id);
    Keys({"ctrl+l"});
    ASSERT_TRUE(s_.RunTool({"xdotool", "type", "--delay", "5", path}));
    // The location bar may take the first Return for its completion: another Return, until
    // the chooser is gone.
    Focus(chooser.id);
    Keys({"Return"});
    for (int i = 0; i < 4 && !s_.WaitForNoWindow("Add Pictures", Ms{1500}); ++i) {
      Focus(chooser.id);
      Keys({"Return"});
    }
    const bool closed = s_.WaitForNoWindow("Add Pictures", Ms{3000});
    if (!closed) s_.Screenshot("chooser-left-open");
    ASSERT_TRUE(closed) << "the chooser stayed open after the path and Return";
    if (path == broken) {
      Answer("Not Added", "Return");
      EXPECT_TRUE(s_.WaitForNoWindow("Not Added", Ms{5000}));
    }
  }
  // The box's reason is on standard error too.
  EXPECT_TRUE(WaitFor(
      [&] {
        return e2e::ReadFile(s_.ProgramLogPath())
                   .find("broken.jpg: It is not a picture the aquarium can show") !=
               std::string::npos;
      },
      Ms{10000}))
      << e2e::ReadFile(s_.ProgramLogPath());
  Focus(window_);
  Keys({"alt+s"});
  ASSERT_TRUE(WaitFor([&] { return FileHas("ImageList0=" + photo + "\n"); }, Ms{10000}))
      << s_.ReadSettingsFile();
  EXPECT_TRUE(FileHas("ImageSum=1\n"));
  EXPECT_EQ(s_.ReadSettingsFile().find(broken), std::string::npos);
  Keys({"alt+c"});
  ExpectEnds(pid, 0);
}

// Without a display there is no window: it says so and ends with 1. With one, `quillfin
// --settings` opens it.
TEST_F(SettingsWindowTest, NoDisplayIsSaidAndTheAquariumOpensIt) {
  s_.UnsetEnv("DISPLAY");
  s_.UnsetEnv("WAYLAND_DISPLAY");
  std::string out, err;
  EXPECT_EQ(s_.RunToEnd({}, &out, &err), 1);
  EXPECT_NE(err.find("no display"), std::string::npos) << err;

  s_.SetEnv("DISPLAY", s_.display());
  s_.SetProgram(QUILLFIN_BINARY);
  const pid_t pid = s_.Launch({}, {"--settings"});
  ASSERT_GT(pid, 0);
  e2e::WindowInfo w;
  ASSERT_TRUE(s_.WaitForWindow(kTitle, e2e::kStartTimeout, &w));
  EXPECT_EQ(CommandLineOf(pid).at(0), "quillfin-settings") << "in the aquarium's place";
  Focus(w.id);
  Keys({"alt+c"});
  ExpectEnds(pid, 0);
}

// A settings file the user cannot write: the save says so, the file and the window's values
// are both kept, and the window stays open with its changes.
TEST_F(SettingsWindowTest, AnUnwritableFileIsSaidAndNothingIsLost) {
  const std::string text = "[Aquarium Settings]\nLIGHTQIANGDU=0\n; mine\n";
  ASSERT_TRUE(e2e::WriteFile(s_.SettingsPath(), text));
  std::vector<std::string> prefix;
  std::string why;
  ASSERT_TRUE(e2e::Unprivileged(s_, &prefix, &why)) << why;
  if (!prefix.empty()) {
    // Nobody runs a copy of the settings program in the home, beside the aquarium's copy.
    const std::string copy = s_.home() + "/program/quillfin-settings";
    std::error_code error;
    std::filesystem::copy_file(kSettingsProgram, copy, error);
    ASSERT_FALSE(error) << error.message();
    chmod(copy.c_str(), 0755);
    ASSERT_EQ(lchown(copy.c_str(), e2e::kNobody, e2e::kNobody), 0);
    s_.SetProgram(copy);
  }
  chmod(s_.SettingsPath().c_str(), 0444);
  chmod(s_.PlatformFolder().c_str(), 0555);
  const pid_t pid = Start(prefix);
  Keys({"alt+n", "alt+l", "End", "Left"});
  ASSERT_TRUE(s_.WaitForWindow(kDirtyTitle, Ms{5000}));
  Keys({"alt+s"});
  EXPECT_TRUE(WaitFor(
      [&] {
        return e2e::ReadFile(s_.ProgramLogPath()).find("could not be written") != std::string::npos;
      },
      Ms{10000}))
      << e2e::ReadFile(s_.ProgramLogPath());
  // The window says it too, on the line below its note (the window sits at the top left of
  // a display without a window manager).
  EXPECT_TRUE(WaitFor([&] { return TextPixels(s_.Capture(), 36, 54, 900) > 50; }, Ms{10000}));
  s_.Screenshot("settings-window-unwritable");
  EXPECT_EQ(e2e::ReadFile(s_.SettingsPath()), text);
  EXPECT_EQ(s_.FindWindows(kDirtyTitle).size(), 1u) << "the changes are still there";
  EXPECT_TRUE(s_.IsRunning(pid));
  chmod(s_.PlatformFolder().c_str(), 0755);
}

}  // namespace
