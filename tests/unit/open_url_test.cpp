// Opening a web address: stand-in openers on PATH record what they were given, and the open
// goes on from polls while the caller never waits.
#include "platform/os/open_url.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace plat {
namespace {

class OpenUrlTest : public testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/qf-openurl-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    bin_ = dir_ + "/bin";
    mkdir(bin_.c_str(), 0700);
    for (const char* name : {"PATH", "BROWSER", "HOME", "XDG_CONFIG_HOME", "TMPDIR"}) {
      const char* value = getenv(name);
      saved_.push_back({name, value ? std::string(value) : std::string(), value != nullptr});
    }
    setenv("PATH", bin_.c_str(), 1);
    unsetenv("BROWSER");
    setenv("HOME", dir_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
    setenv("TMPDIR", dir_.c_str(), 1);
  }

  void TearDown() override {
    for (const Saved& s : saved_) {
      if (s.present) {
        setenv(s.name, s.value.c_str(), 1);
      } else {
        unsetenv(s.name);
      }
    }
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  // An executable script in the test's bin folder that records its arguments, one per
  // line after their count, in <name>.args, then runs the rest of body.
  std::string Script(const std::string& name, const std::string& body, mode_t mode = 0755) {
    const std::string path = bin_ + "/" + name;
    std::ofstream out(path);
    out << "#!/bin/sh\n"
        << "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" << path
        << ".args'\n"
        << body << "\n";
    out.close();
    chmod(path.c_str(), mode);
    return path;
  }

  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  static bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

  // Moves the opens on, as the message loop does, until `ended` or a deadline.
  static void PollUntil(const bool& ended) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ended && std::chrono::steady_clock::now() < deadline) {
      PollOpenUrls();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // Opens the address and waits for the outcome; -1 when none came.
  static int Open(const std::string& address) {
    int result = -1;
    bool ended = false;
    OpenUrl(address, [&](int r) {
      result = r;
      ended = true;
    });
    PollUntil(ended);
    return result;
  }

  // An ended open leaves no child behind, its opener finished or not.
  static void ExpectNoChildren() {
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
  }

  struct Saved {
    const char* name;
    std::string value;
    bool present;
  };
  std::vector<Saved> saved_;
  std::string dir_;
  std::string bin_;
};

TEST_F(OpenUrlTest, AddressArrivesAsTheOnlyArgument) {
  Script("xdg-open", "exit 0");
  const char* addresses[] = {
      "https://quillfin.example.org/",
      "https://example.org/a b?q=\"x\"&y='z'; rm -rf ~; $(touch pwned) `id` | cat > f",
      "http://example.org/\\n*?[a]{b,c}",
  };
  for (const char* address : addresses) {
    SCOPED_TRACE(address);
    EXPECT_EQ(Open(address), kOpenUrlSuccess);
    EXPECT_EQ(Read(bin_ + "/xdg-open.args"), std::string("1\n") + address + "\n");
    ExpectNoChildren();
  }
  EXPECT_FALSE(Exists("pwned"));
  EXPECT_FALSE(Exists(dir_ + "/pwned"));
}

TEST_F(OpenUrlTest, FailuresMapOntoTheLinkErrorCodes) {
  struct Case {
    const char* what;
    const char* body;  // null: no opener at all
    mode_t mode;
    int code;
  };
  const Case cases[] = {
      {"opener succeeds", "exit 0", 0755, kOpenUrlSuccess},
      {"no opener", nullptr, 0, 2},
      {"opener not executable", "exit 0", 0644, 5},
      {"opener finds no handler", "exit 3", 0755, 31},
      {"opener reports a missing file", "exit 2", 0755, 2},
      {"opener fails", "exit 4", 0755, 27},
      {"opener killed", "kill -TERM $$", 0755, 27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    unlink((bin_ + "/xdg-open").c_str());
    if (c.body) Script("xdg-open", c.body, c.mode);
    EXPECT_EQ(Open("https://quillfin.example.org/"), c.code);
    ExpectNoChildren();
  }
}

TEST_F(OpenUrlTest, ProgramThatIsNotAnExecutableGivesCode11) {
  const std::string path = bin_ + "/xdg-open";
  std::ofstream(path) << "\x7f"
                         "ELF garbage";
  chmod(path.c_str(), 0755);
  EXPECT_EQ(Open("https://quillfin.example.org/"), 11);
  ExpectNoChildren();
}

TEST_F(OpenUrlTest, BrowserVariableIsTheFallback) {
  // No xdg-open: the first BROWSER entry that exists runs, "%s" standing for the address.
  Script("browser", "exit 0");
  setenv("BROWSER", ("missing-browser:" + bin_ + "/browser --new-tab --url=%s").c_str(), 1);
  EXPECT_EQ(Open("https://example.org/a b;c"), kOpenUrlSuccess);
  EXPECT_EQ(Read(bin_ + "/browser.args"), "2\n--new-tab\n--url=https://example.org/a b;c\n");

  // Without "%s" the address is appended; a failing xdg-open falls back too.
  Script("xdg-open", "exit 3");
  setenv("BROWSER", "browser -private", 1);
  EXPECT_EQ(Open("https://example.org/"), kOpenUrlSuccess);
  EXPECT_EQ(Read(bin_ + "/browser.args"), "2\n-private\nhttps://example.org/\n");

  // When the fallback cannot run, the opener's own result is reported.
  setenv("BROWSER", "missing-browser", 1);
  EXPECT_EQ(Open("https://example.org/"), 31);
  ExpectNoChildren();
}

TEST_F(OpenUrlTest, AddressThatReadsAsAnOptionIsRefused) {
  Script("xdg-open", "exit 0");
  EXPECT_EQ(Open("--help"), 2);
  EXPECT_EQ(Open(""), 2);
  EXPECT_FALSE(Exists(bin_ + "/xdg-open.args"));
}

TEST_F(OpenUrlTest, LongRunningOpenerIsNotWaitedForAndLeavesNoChild) {
  // Like a browser started in the foreground: records its pid, then keeps running.
  Script("xdg-open", "echo $$ > '" + bin_ + "/pid'\nexec /bin/sleep 30");
  int result = -1;
  bool ended = false;
  const auto start = std::chrono::steady_clock::now();
  OpenUrl("https://quillfin.example.org/", [&](int r) {
    result = r;
    ended = true;
  });
  // Nothing is known yet when OpenUrl returns: the outcome comes from the polls.
  EXPECT_FALSE(ended);
  EXPECT_TRUE(PollOpenUrls());
  PollUntil(ended);
  EXPECT_TRUE(ended);
  EXPECT_EQ(result, kOpenUrlSuccess);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_LT(waited, std::chrono::seconds(10));
  EXPECT_FALSE(PollOpenUrls());
  ExpectNoChildren();

  // Stop the stand-in (it is no child of ours any more) once it has written its pid.
  std::string pid;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((pid = Read(bin_ + "/pid")).empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_FALSE(pid.empty());
  const pid_t opener = static_cast<pid_t>(std::stol(pid));
  EXPECT_EQ(kill(opener, 0), 0);  // still running after the open ended
  EXPECT_EQ(kill(opener, SIGTERM), 0);
}

// An open whose caller went away still runs its course and reaps its children; only its
// `done` is dropped. A refused address reports from the polls too, never from OpenUrl.
TEST_F(OpenUrlTest, CancelledOpenIsReapedWithoutReporting) {
  Script("xdg-open", "exit 3");
  bool called = false;
  CancelOpenUrl(OpenUrl("https://quillfin.example.org/", [&](int) { called = true; }));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (PollOpenUrls() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_FALSE(called);
  ExpectNoChildren();

  int result = -1;
  bool ended = false;
  OpenUrl("-x", [&](int r) {
    result = r;
    ended = true;
  });
  EXPECT_FALSE(ended);
  PollUntil(ended);
  EXPECT_EQ(result, kOpenUrlFileNotFound);
}

}  // namespace
}  // namespace plat
