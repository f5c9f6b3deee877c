// The real xscreensaver daemon runs the installed program as its one screensaver: activated, it
// starts the copy in its own window, which then shows the aquarium; the copy makes no window of
// its own and writes no file, and after deactivation it is gone within a second without the
// daemon reporting a failure.
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fault_support.h"
#include "harness.h"
#include "stand_in_daemon.h"

namespace {

using Clock = std::chrono::steady_clock;
using e2e::Ms;

// The daemon refuses to run screensavers as root; a root test runs it as this user.
constexpr const char* kSaverUser = "quillfin-saver";

std::string InstalledProgram(const std::string& prefix) { return prefix + "/bin/quillfin"; }

// The processes running `program`, by their executable.
std::vector<pid_t> ProcessesOf(const std::string& program) {
  std::vector<pid_t> found;
  if (DIR* proc = opendir("/proc")) {
    while (dirent* e = readdir(proc)) {
      const pid_t pid = std::atoi(e->d_name);
      if (pid <= 0) continue;
      char exe[PATH_MAX];
      const std::string link = std::string("/proc/") + e->d_name + "/exe";
      const ssize_t n = readlink(link.c_str(), exe, sizeof exe - 1);
      if (n <= 0) continue;
      exe[n] = '\0';
      if (program == exe) found.push_back(pid);
    }
    closedir(proc);
  }
  return found;
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Gone, or only a zombie left for its parent to collect.
bool HasEnded(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  if (text.empty()) return true;
  const std::size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

// Lines of the daemon's log that tell of a screensaver that failed or complained.
std::string FailureLines(const std::string& log) {
  std::istringstream in(log);
  std::string line, failures;
  for (const char* word : {"abnormally", "crashed", "terminated with signal", "dumped core",
                           "exited with status", "quillfin:", "X Error"}) {
    in.clear();
    in.seekg(0);
    while (std::getline(in, line)) {
      if (line.find(word) != std::string::npos) failures += line + "\n";
    }
  }
  return failures;
}

class XScreenSaverDaemon : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s_.ok()) << s_.error();
    ASSERT_EQ(access("/usr/bin/xscreensaver", X_OK), 0)
        << "xscreensaver is not installed (scripts/install-deps installs it)";
    if (geteuid() == 0) {
      if (!getpwnam(kSaverUser)) {
        ASSERT_TRUE(
            s_.RunTool({"useradd", "--system", "--user-group", "--no-create-home", "--home-dir",
                        "/nonexistent", "--shell", "/usr/sbin/nologin", kSaverUser}))
            << "cannot create the user " << kSaverUser;
      }
      const passwd* pw = getpwnam(kSaverUser);
      ASSERT_NE(pw, nullptr);
      uid_ = pw->pw_uid;
      gid_ = pw->pw_gid;
    } else {
      uid_ = geteuid();
      gid_ = getegid();
    }
    // Everything the user needs lies in one folder it can enter from /, which /root is not.
    char pattern[] = "/tmp/qf-xss-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    base_ = pattern;
    ASSERT_EQ(chmod(base_.c_str(), 0755), 0);
    home_ = base_ + "/home";
    prefix_ = base_ + "/prefix";
    for (const std::string& dir : {home_, home_ + "/tmp"}) {
      ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
      ASSERT_EQ(chown(dir.c_str(), uid_, gid_), 0);
    }
    std::string out;
    // Named by component, the install keeps its list of files in a manifest of its own, so the
    // Makefile's install and uninstall of the same build, run beside this test, never read it.
    ASSERT_TRUE(s_.RunTool({"cmake", "--install", QUILLFIN_BUILD_DIR, "--component", "Unspecified",
                            "--prefix", prefix_},
                           &out, Ms{120000}))
        << out;
    ASSERT_EQ(access(InstalledProgram(prefix_).c_str(), X_OK), 0);
    const std::string settings = home_ + "/.xscreensaver";
    ASSERT_TRUE(e2e::WriteFile(settings,
                               "mode:\t\tone\n"
                               "selected:\t0\n"
                               "lock:\t\tFalse\n"
                               "fade:\t\tFalse\n"
                               "unfade:\t\tFalse\n"
                               "splash:\t\tFalse\n"
                               "timeout:\t0:30:00\n"
                               "programs:\tGL: " +
                                   InstalledProgram(prefix_) + " --root \\n\n"));
    ASSERT_EQ(chown(settings.c_str(), uid_, gid_), 0);
    if (geteuid() == 0) {
      ASSERT_TRUE(s_.RunTool({"xhost", std::string("+SI:localuser:") + kSaverUser}));
    }
  }

  void TearDown() override {
    if (!base_.empty()) std::system(("rm -rf '" + base_ + "'").c_str());
  }

  // Runs a command as the daemon's user, with its home.
  std::vector<std::string> AsSaverUser(const std::vector<std::string>& command) const {
    std::vector<std::string> argv;
    if (geteuid() == 0) {
      argv = {"setpriv", "--reuid=" + std::to_string(uid_), "--regid=" + std::to_string(gid_),
              "--clear-groups"};
    }
    for (const std::string& a :
         {std::string("env"), std::string("-u"), std::string("XDG_RUNTIME_DIR"),
          std::string("PATH=/usr/local/bin:/usr/bin:/bin"),
          std::string(e2e::kNoShaderCacheName) + "=" + e2e::kNoShaderCacheValue, "HOME=" + home_,
          "XDG_CONFIG_HOME=" + home_ + "/.config", "TMPDIR=" + home_ + "/tmp"})
      argv.push_back(a);
    argv.insert(argv.end(), command.begin(), command.end());
    return argv;
  }

  bool Command(const std::string& what) {
    return s_.RunTool(AsSaverUser({"xscreensaver-command", what}), nullptr, Ms{15000});
  }

  e2e::Session s_{1280, 720};
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  std::string base_, home_, prefix_;
};

TEST_F(XScreenSaverDaemon, RunsTheInstalledProgramInItsWindow) {
  const std::string daemonLog = s_.StartedProgramLogPath(geteuid() == 0 ? "setpriv" : "env");
  const std::size_t logStart = e2e::ReadFile(daemonLog).size();  // earlier runs' lines
  const pid_t daemon = s_.StartProgram(AsSaverUser({"xscreensaver", "-no-splash", "-verbose"}));
  ASSERT_GT(daemon, 0);
  // The daemon answers once it is ready.
  auto deadline = Clock::now() + e2e::kStartTimeout;
  while (!Command("-time")) {
    ASSERT_LT(Clock::now(), deadline) << "the daemon never answered:\n" << e2e::ReadFile(daemonLog);
    std::this_thread::sleep_for(Ms{100});
  }
  ASSERT_TRUE(Command("-activate"));

  const std::string program = InstalledProgram(prefix_);
  std::vector<pid_t> copies;
  deadline = Clock::now() + e2e::kStartTimeout;
  while ((copies = ProcessesOf(program)).empty()) {
    ASSERT_LT(Clock::now(), deadline) << "the daemon started no copy:\n"
                                      << e2e::ReadFile(daemonLog);
    std::this_thread::sleep_for(Ms{50});
  }
  ASSERT_EQ(copies.size(), 1u);
  const pid_t copy = copies[0];

  // The daemon's window covers the screen: the whole screen shows the aquarium.
  e2e::PictureFacts facts;
  deadline = Clock::now() + e2e::kStartTimeout;
  do {
    std::this_thread::sleep_for(Ms{100});
    facts = e2e::Judge(s_.Capture());
  } while (!e2e::ShowsScene(facts) && Clock::now() < deadline);
  s_.Screenshot("xscreensaver-active");
  EXPECT_TRUE(e2e::ShowsScene(facts))
      << "mean luma " << facts.meanLuma << ", colours " << facts.distinctColours << ", dark cells "
      << facts.darkCells << "\n"
      << e2e::ReadFile(daemonLog);

  // Whatever the copy made lies inside the daemon's window, never on the root.
  e2e::StandInDaemon display(s_.display());
  ASSERT_TRUE(display.ok());
  const std::vector<unsigned long> topLevel = display.TopLevelWindows();
  for (unsigned long w : display.WindowsMadeBy(copy)) {
    EXPECT_EQ(std::count(topLevel.begin(), topLevel.end(), w), 0)
        << "the copy made a window of its own";
  }
  EXPECT_FALSE(Exists(home_ + "/.config/quillfin")) << "the copy wrote its folder";
  EXPECT_EQ(e2e::FolderEntries(home_ + "/tmp").size(), 0u);
  EXPECT_FALSE(HasEnded(copy));

  // The daemon passes the deactivation on to its drawing process, which kills the copy; under
  // a loaded machine those hops take their time. What is the copy's own is how soon it ends once
  // the daemon says it kills it.
  const std::string killLine = "killing pid " + std::to_string(copy) + " ";
  const auto deactivated = Clock::now();
  ASSERT_TRUE(Command("-deactivate"));
  const auto answered = Clock::now();
  auto killed = Clock::time_point{};
  while (!HasEnded(copy) && Clock::now() - deactivated < Ms{20000}) {
    if (killed == Clock::time_point{} &&
        e2e::ReadFile(daemonLog).find(killLine, logStart) != std::string::npos)
      killed = Clock::now();
    std::this_thread::sleep_for(Ms{10});
  }
  const auto ended = Clock::now();
  if (killed == Clock::time_point{} &&
      e2e::ReadFile(daemonLog).find(killLine, logStart) != std::string::npos)
    killed = ended;
  const auto ms = [](Clock::duration d) { return std::chrono::duration_cast<Ms>(d).count(); };
  ASSERT_TRUE(HasEnded(copy)) << "the copy outlived the deactivation by 20 s";
  ASSERT_NE(killed, Clock::time_point{}) << "the daemon never said it killed the copy";
  EXPECT_LE(ms(ended - killed), 1000)
      << "the copy outlived its kill; after the deactivation the command answered at "
      << ms(answered - deactivated) << " ms, the daemon killed the copy at "
      << ms(killed - deactivated) << " ms, and the copy ended at " << ms(ended - deactivated)
      << " ms";
  EXPECT_FALSE(Exists(home_ + "/.config/quillfin"));

  ASSERT_TRUE(Command("-exit"));
  int status = -1;
  EXPECT_TRUE(s_.WaitForExit(daemon, e2e::kExitTimeout, &status));
  const std::string log = e2e::ReadFile(daemonLog).substr(logStart);
  EXPECT_NE(log.find("quillfin --root\" in pid " + std::to_string(copy)), std::string::npos) << log;
  EXPECT_EQ(FailureLines(log), "") << log;
}

}  // namespace
