// The right-click menu and the Fish Settings dialog as a person uses them: the menu opens at
// the pointer, Escape closes only what is on top, a choice opens the dialog, keys change the
// counts in the settings file, "  Exit" ends the program; the aquarium animates throughout.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "fault_support.h"
#include "harness.h"
#include "menu_support.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace {

constexpr const char* kWindowTitle = "QuillfinScr";
constexpr const char* kDialogTitle = "Fish Settings - Free 3D Quillfin Screensaver 1.0";

using e2e::MenuAt;
using e2e::WaitForPixel;
constexpr std::uint32_t kStrip = e2e::kMenuStrip;
constexpr std::uint32_t kTextArea = e2e::kMenuTextArea;
constexpr std::uint32_t kSelected = e2e::kMenuSelected;

class MenuDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.ok()) << s.error();
    // One fish of every species to start from.
    RunMkdir(s.PlatformFolder());
    std::ofstream(s.SettingsPath()) << "[Fish Number]\nFish0=1\nFish1=1\nFish2=1\nFish3=1\n"
                                       "Fish4=1\nFish5=1\nFish6=1\nFish7=1\nFish8=1\nFish9=1\n";
    pid = s.Launch();
    ASSERT_TRUE(s.WaitForWindow(kWindowTitle, e2e::kStartTimeout, &aquarium));
    ASSERT_GE(s.CountRepaints(aquarium.id, 3, e2e::Ms{20000}), 3);
  }
  void RunMkdir(const std::string& folder) { ASSERT_TRUE(s.RunTool({"mkdir", "-p", folder})); }

  void OpenMenu() {
    ASSERT_TRUE(s.Click(menu.x, menu.y, 3));
    ASSERT_TRUE(WaitForPixel(s, menu.StripX(), menu.StripY(0), kStrip, true, e2e::Ms{10000}))
        << "no menu at the pointer";
  }
  bool FramesKeepComing() { return s.CountRepaints(aquarium.id, 10, e2e::Ms{20000}) >= 10; }
  // Once the menu or dialog is gone the keyboard is the aquarium's again.
  void ExpectEscapeEndsTheProgram() {
    ASSERT_TRUE(s.Key("Escape"));
    int status = -1;
    ASSERT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status)) << "Escape did not reach it";
    EXPECT_EQ(status, 0);
  }

  e2e::Session s{1024, 768};
  pid_t pid = -1;
  e2e::WindowInfo aquarium;
  MenuAt menu{400, 300};
};

TEST_F(MenuDialog, MenuOpensAtThePointerAndEscapeClosesOnlyIt) {
  OpenMenu();
  const e2e::Image image = s.Capture();
  EXPECT_EQ(image.At(menu.StripX(), menu.StripY(1)), kStrip);
  EXPECT_EQ(image.At(menu.x + 2 + 139, menu.StripY(1)), kTextArea);
  EXPECT_NE(image.At(menu.x + 2 + 141, menu.StripY(1)), kTextArea);  // 140 wide, then border
  EXPECT_TRUE(FramesKeepComing());
  s.Screenshot("menu");

  // The item under the pointer turns into the tinted block.
  ASSERT_TRUE(s.MoveMouse(menu.ItemX(), menu.ItemY(0)));
  EXPECT_TRUE(WaitForPixel(s, menu.x + 2 + 130, menu.y + 2 + 2, kSelected, true, e2e::Ms{10000}));
  s.Screenshot("menu-hover");

  ASSERT_TRUE(s.Key("Escape"));
  EXPECT_TRUE(WaitForPixel(s, menu.StripX(), menu.StripY(0), kStrip, false, e2e::Ms{10000}));
  EXPECT_TRUE(s.IsRunning(pid));
  EXPECT_TRUE(FramesKeepComing());
  EXPECT_TRUE(s.FindWindows(kDialogTitle).empty());  // dismissing sends no command
  ExpectEscapeEndsTheProgram();
}

TEST_F(MenuDialog, DialogChangesTheCountsAndEscapeClosesOnlyIt) {
  OpenMenu();
  ASSERT_TRUE(s.Click(menu.ItemX(), menu.ItemY(0)));
  e2e::WindowInfo dialog;
  ASSERT_TRUE(s.WaitForWindow(kDialogTitle, e2e::Ms{15000}, &dialog));
  EXPECT_EQ(dialog.width, 501);
  EXPECT_EQ(dialog.height, 561);
  EXPECT_TRUE(FramesKeepComing());
  s.Screenshot("dialog");

  ASSERT_TRUE(s.Click(dialog.x + 350, dialog.y + 45));  // species 3
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(s.Key("a"));
  const auto pressed = std::chrono::steady_clock::now();
  const auto deadline = pressed + e2e::Ms{10000};
  std::string saved;
  while (std::chrono::steady_clock::now() < deadline) {
    saved = s.ReadSettingsFile();
    if (saved.find("Fish3=4") != std::string::npos) break;
    std::this_thread::sleep_for(e2e::Ms{20});
  }
  EXPECT_NE(saved.find("Fish3=4"), std::string::npos) << saved;
  const auto ms = std::chrono::duration_cast<e2e::Ms>(std::chrono::steady_clock::now() - pressed);
  std::printf("settings file had the new count %lld ms after the last key\n",
              static_cast<long long>(ms.count()));
  s.Screenshot("dialog-after-add");

  ASSERT_TRUE(s.Key("Escape"));
  EXPECT_TRUE(s.WaitForNoWindow(kDialogTitle, e2e::Ms{10000}));
  EXPECT_TRUE(s.IsRunning(pid));
  EXPECT_EQ(s.FindWindows(kWindowTitle).size(), 1u);
  EXPECT_TRUE(FramesKeepComing());
  ExpectEscapeEndsTheProgram();
}

// The link below the picture hands its address, and nothing else, to the desktop's opener
// (a stand-in here, which records what it got) and turns to the visited colour.
class LinkInDialog : public MenuDialog {
 protected:
  void SetUp() override {
    const std::string bin = s.home() + "/bin";
    record = s.home() + "/opened";
    ASSERT_TRUE(s.RunTool({"mkdir", "-p", bin}));
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > " << record
                                     << ".part\nmv " << record << ".part " << record << "\n"
                                     << OpenerEnd() << "\n";
    ASSERT_TRUE(s.RunTool({"chmod", "700", bin + "/xdg-open"}));
    const char* path = getenv("PATH");
    s.SetEnv("PATH", bin + ":" + (path ? path : "/usr/bin:/bin"));
    MenuDialog::SetUp();
  }
  // What the stand-in does once it has recorded its arguments.
  virtual std::string OpenerEnd() const { return "exit 0"; }
  // Waits until the link, with the mouse moved off it, shows the visited colour.
  bool WaitForVisitedLink(const e2e::WindowInfo& dialog) {
    if (!s.MoveMouse(dialog.x + 250, dialog.y + 300) ||
        !s.MoveMouse(dialog.x + 260, dialog.y + 300))
      return false;
    const auto until = std::chrono::steady_clock::now() + e2e::Ms{10000};
    while (std::chrono::steady_clock::now() < until) {
      const e2e::Image image = s.Capture();
      for (int y = dialog.y + 538; y < dialog.y + 556; ++y)
        for (int x = dialog.x + 14; x < dialog.x + 180; ++x)
          if (image.At(x, y) == 0x551A8B) return true;
    }
    return false;
  }
  // Opens the dialog and clicks its link.
  void ClickTheLink(e2e::WindowInfo* dialog) {
    OpenMenu();
    ASSERT_TRUE(s.Click(menu.ItemX(), menu.ItemY(0)));
    ASSERT_TRUE(s.WaitForWindow(kDialogTitle, e2e::Ms{15000}, dialog));
    ASSERT_TRUE(s.Click(dialog->x + 30, dialog->y + 546));
  }
  std::string record;
};

TEST_F(LinkInDialog, ClickOpensTheAddressAndMarksItVisited) {
  e2e::WindowInfo dialog;
  ClickTheLink(&dialog);
  std::string opened;
  const auto deadline = std::chrono::steady_clock::now() + e2e::Ms{10000};
  while (opened.empty() && std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(record);
    std::getline(in, opened);
    if (opened.empty()) std::this_thread::sleep_for(e2e::Ms{20});
  }
  EXPECT_EQ(opened.rfind("1|http", 0), 0u) << opened;
  // Off the link again, its text shows purple.
  EXPECT_TRUE(WaitForVisitedLink(dialog));
  s.Screenshot("link-visited");
}

// With no platform folder (the config "folder" is a file) the user is told once, at start-up.
// After that the dialog opens at once, with no box in front of it or over it while it saves
// every half second, and its keys work. Its saves go nowhere: the folder the program was
// started in, writable here, is left empty.
class DialogWithoutFolder : public MenuDialog {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.ok()) << s.error();
    cwd = s.home() + "/cwd";
    RunMkdir(cwd);
    ASSERT_TRUE(e2e::WriteFile(s.home() + "/a-file", "not a folder\n"));
    s.SetEnv("XDG_CONFIG_HOME", s.home() + "/a-file");
    pid = s.Launch({"env", "-C", cwd});
    ASSERT_TRUE(e2e::WaitForMainWindow(s, pid, &aquarium, &startBoxes));
    ASSERT_GE(s.CountRepaints(aquarium.id, 3, e2e::Ms{20000}), 3);
  }
  std::string cwd;
  int startBoxes = 0;
};

TEST_F(DialogWithoutFolder, OpensAndWorksWithoutABoxAndWritesNothing) {
  EXPECT_EQ(startBoxes, 1);
  OpenMenu();
  ASSERT_TRUE(s.Click(menu.ItemX(), menu.ItemY(0)));
  e2e::WindowInfo dialog;
  ASSERT_TRUE(s.WaitForWindow(kDialogTitle, e2e::Ms{15000}, &dialog))
      << (s.FindWindows("ERROR").empty() ? "no dialog" : "an error box instead of the dialog");
  s.Screenshot("dialog-without-folder");

  // Clear turns the total label (bottom right) to "Total:0/50".
  const e2e::Image before = s.Capture();
  ASSERT_TRUE(s.Key("c"));
  bool relabelled = false;
  const auto deadline = std::chrono::steady_clock::now() + e2e::Ms{10000};
  while (!relabelled && std::chrono::steady_clock::now() < deadline) {
    const e2e::Image now = s.Capture();
    for (int y = dialog.y + 536; y < dialog.y + 556 && !relabelled; ++y)
      for (int x = dialog.x + 384; x < dialog.x + 500 && !relabelled; ++x)
        relabelled = now.At(x, y) != before.At(x, y);
  }
  EXPECT_TRUE(relabelled) << "the key did not reach the dialog";
  // Four saves go by.
  EXPECT_FALSE(s.WaitForWindow("ERROR", e2e::Ms{2000}));
  EXPECT_TRUE(FramesKeepComing());

  ASSERT_TRUE(s.Key("Escape"));
  EXPECT_TRUE(s.WaitForNoWindow(kDialogTitle, e2e::Ms{10000}));
  EXPECT_TRUE(e2e::FolderEntries(cwd).empty());
  ExpectEscapeEndsTheProgram();
}

// Another client's view of the X server's bell: XKB tells it of every ring.
class BellWatcher {
 public:
  explicit BellWatcher(const std::string& display) : dpy_(XOpenDisplay(display.c_str())) {
    int major = XkbMajorVersion, minor = XkbMinorVersion, error = 0;
    if (!dpy_ || !XkbQueryExtension(dpy_, nullptr, &event_, &error, &major, &minor)) return;
    XkbSelectEvents(dpy_, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    XSync(dpy_, False);
    ok_ = true;
  }
  ~BellWatcher() {
    if (dpy_) XCloseDisplay(dpy_);
  }
  bool ok() const { return ok_; }
  // Waits for the bell to ring.
  bool WaitForRing(e2e::Ms timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (ok_ && std::chrono::steady_clock::now() < deadline) {
      while (XPending(dpy_) > 0) {
        XEvent ev;
        XNextEvent(dpy_, &ev);
        if (ev.type == event_ && reinterpret_cast<XkbEvent*>(&ev)->any.xkb_type == XkbBellNotify)
          return true;
      }
      pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
      poll(&p, 1, 20);
    }
    return false;
  }

 private:
  Display* dpy_;
  int event_ = 0;
  bool ok_ = false;
};

// An opener that finds nothing to open the address with: the link beeps and says so in a box
// with the exclamation icon, captioned with the program's name.
class FailingLinkInDialog : public LinkInDialog {
 protected:
  std::string OpenerEnd() const override { return "exit 3"; }
};

TEST_F(FailingLinkInDialog, ClickThatOpensNothingBeepsAndShowsTheWarning) {
  BellWatcher bell(s.display());
  ASSERT_TRUE(bell.ok());
  e2e::WindowInfo dialog;
  ClickTheLink(&dialog);
  EXPECT_TRUE(bell.WaitForRing(e2e::Ms{10000}));
  // The box has the program's name, like the main window, but is the small window of that name.
  e2e::WindowInfo box;
  const auto deadline = std::chrono::steady_clock::now() + e2e::Ms{10000};
  while (box.id == 0 && std::chrono::steady_clock::now() < deadline) {
    for (const e2e::WindowInfo& w : s.FindWindows(kWindowTitle))
      if (w.id != aquarium.id) box = w;
  }
  ASSERT_NE(box.id, 0u) << "no message box";
  // The icon stands at the box's left: yellow, with black in it.
  int yellow = 0;
  e2e::Image image;
  while (yellow < 200 && std::chrono::steady_clock::now() < deadline) {
    image = s.Capture();
    yellow = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
      for (int x = box.x; x < box.x + 56; ++x) yellow += image.At(x, y) == 0xFFFF00;
  }
  EXPECT_GE(yellow, 200);
  s.Screenshot("link-error");
  ASSERT_TRUE(s.Key("Return"));
  EXPECT_TRUE(s.WaitForWindow(kDialogTitle, e2e::Ms{10000}));
}

// An opener that stays in the foreground for five seconds, as a browser started from it may:
// the link does not wait for it, so the aquarium behind the dialog keeps drawing frames the
// whole time, and the link turns visited while the opener still runs.
class SlowLinkInDialog : public LinkInDialog {
 protected:
  std::string OpenerEnd() const override { return "sleep 5\n: > '" + Ended() + "'"; }
  std::string Ended() const { return s.home() + "/opener-ended"; }
};

TEST_F(SlowLinkInDialog, FramesKeepComingWhileTheOpenerRuns) {
  e2e::WindowInfo dialog;
  ClickTheLink(&dialog);
  const e2e::Ms gap = s.LongestRepaintGap(aquarium.id, e2e::Ms{4000});
  std::printf("longest time without a frame while the opener ran: %lld ms\n",
              static_cast<long long>(gap.count()));
  ASSERT_NE(access(Ended().c_str(), F_OK), 0) << "the opener ended before the watch did";
  EXPECT_LT(gap.count(), 500);
  std::ifstream in(record);
  std::string opened;
  std::getline(in, opened);
  EXPECT_EQ(opened.rfind("1|http", 0), 0u) << opened;
  EXPECT_TRUE(WaitForVisitedLink(dialog));
  EXPECT_TRUE(s.IsRunning(pid));
  // The opener lives in a session of its own: the test lets it finish rather than leave it.
  const auto deadline = std::chrono::steady_clock::now() + e2e::Ms{10000};
  while (access(Ended().c_str(), F_OK) != 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(e2e::Ms{50});
}

TEST_F(MenuDialog, ExitEndsTheProgramWithStatusZero) {
  OpenMenu();
  ASSERT_TRUE(s.Click(menu.ItemX(), menu.ItemY(1)));
  int status = -1;
  ASSERT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status));
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(s.WaitForNoWindow(kWindowTitle, e2e::kExitTimeout));
}

}  // namespace
