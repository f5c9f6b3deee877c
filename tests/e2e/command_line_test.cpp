// The command line as a shell user meets it: --help (-h) and --version answer on standard
// output and end with status 0; a wrong option gets one line on standard error and status 2,
// and an XSCREENSAVER_WINDOW that names no window status 1. None of them opens a window or
// touches a file. A second copy says why it ends, with status 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fault_support.h"
#include "harness.h"

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xlib.h>

namespace {

// Counts the windows created on the display while it lives, by watching the root window.
class WindowCreations {
 public:
  explicit WindowCreations(const std::string& display) : dpy_(XOpenDisplay(display.c_str())) {
    if (!dpy_) return;
    XSelectInput(dpy_, DefaultRootWindow(dpy_), SubstructureNotifyMask);
    XSync(dpy_, False);
  }
  ~WindowCreations() {
    if (dpy_) XCloseDisplay(dpy_);
  }
  bool ok() const { return dpy_ != nullptr; }
  int Count() {
    XSync(dpy_, False);
    while (XPending(dpy_) > 0) {
      XEvent ev;
      XNextEvent(dpy_, &ev);
      if (ev.type == CreateNotify) ++created_;
    }
    return created_;
  }

 private:
  Display* dpy_;
  int created_ = 0;
};

void ExpectNothingTouched(const e2e::Session& s, WindowCreations& windows) {
  EXPECT_EQ(windows.Count(), 0) << "a window was made";
  EXPECT_TRUE(e2e::FolderEntries(s.ConfigDir()).empty()) << "the settings folder was made";
  EXPECT_TRUE(e2e::FolderEntries(s.RuntimeDir()).empty()) << "a lock was taken";
}

TEST(CommandLineRun, HelpAndVersionAnswerOnStandardOutput) {
  e2e::Session s;
  ASSERT_TRUE(s.ok()) << s.error();
  WindowCreations windows(s.display());
  ASSERT_TRUE(windows.ok());
  for (const char* option : {"--help", "-help", "-h"}) {
    std::string out, err;
    EXPECT_EQ(s.RunToEnd({option}, &out, &err), 0) << option;
    EXPECT_EQ(out.rfind("Usage: quillfin [OPTION]...\n", 0), 0u) << out;
    for (const char* line : {"\n  --fish N ", "\n  --window-id ID ", "\n  --saver ",
                             "\n  --no-backdrop ", "\n  --version "}) {
      EXPECT_NE(out.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(err, "");
  }
  std::string out, err;
  EXPECT_EQ(s.RunToEnd({"--version"}, &out, &err), 0);
  EXPECT_EQ(out, std::string("quillfin ") + QUILLFIN_VERSION + "\n");
  EXPECT_EQ(err, "");
  ExpectNothingTouched(s, windows);
}

TEST(CommandLineRun, AWrongOptionEndsWithStatusTwoAndOneLine) {
  e2e::Session s;
  ASSERT_TRUE(s.ok()) << s.error();
  WindowCreations windows(s.display());
  ASSERT_TRUE(windows.ok());
  struct Case {
    std::vector<std::string> args;
    const char* named;  // what the line must name
  };
  const Case cases[] = {
      {{"--fsh", "20"}, "--fsh"},
      {{"--fish", "80"}, "--fish"},
      {{"-light"}, "--light"},
      {{"--msaa", "3"}, "--msaa"},
      {{"--window-id", "window"}, "--window-id"},
      {{"--saver", "--root"}, "--saver"},
      // The bad option decides even after good ones and before --help.
      {{"--fish", "20", "--bubbles", "many", "--help"}, "--bubbles"},
  };
  for (const Case& c : cases) {
    std::string out, err;
    EXPECT_EQ(s.RunToEnd(c.args, &out, &err), 2) << c.named;
    EXPECT_EQ(out, "") << c.named;
    EXPECT_EQ(err.rfind("quillfin: ", 0), 0u) << err;
    EXPECT_NE(err.find(c.named), std::string::npos) << err;
    EXPECT_NE(err.find("try --help"), std::string::npos) << err;
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
  }
  ExpectNothingTouched(s, windows);
}

TEST(CommandLineRun, AWindowVariableThatNamesNoWindowEndsWithStatusOne) {
  e2e::Session s;
  ASSERT_TRUE(s.ok()) << s.error();
  WindowCreations windows(s.display());
  ASSERT_TRUE(windows.ok());
  struct Case {
    const char* value;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"garbage", {}},
      {"garbage", {"-root"}},
      {"0", {}},
      {"0x7ffffff", {}},  // a number, but the server has no such window
      {"0x7ffffff", {"--root", "--sound"}},
  };
  for (const Case& c : cases) {
    s.SetEnv("XSCREENSAVER_WINDOW", c.value);
    std::string out, err;
    EXPECT_EQ(s.RunToEnd(c.args, &out, &err), 1) << c.value;
    EXPECT_EQ(out, "") << c.value;
    EXPECT_EQ(err.rfind("quillfin: XSCREENSAVER_WINDOW", 0), 0u) << err;
    EXPECT_NE(err.find(c.value), std::string::npos) << err;
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
  }
  ExpectNothingTouched(s, windows);
  EXPECT_TRUE(e2e::FolderEntries(s.TempDir()).empty()) << "a scratch folder was made";
}

TEST(CommandLineRun, ASecondCopySaysWhyItEndsWithStatusZero) {
  e2e::Session s(1024, 768);
  ASSERT_TRUE(s.ok()) << s.error();
  const pid_t first = s.Launch();
  ASSERT_TRUE(s.WaitForWindow(e2e::kTitle, e2e::kStartTimeout));
  std::string out, err;
  EXPECT_EQ(s.RunToEnd({}, &out, &err), 0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "quillfin: another copy is running already; this one ends\n");
  EXPECT_TRUE(e2e::RunsAndQuits(s, first));
}

}  // namespace
