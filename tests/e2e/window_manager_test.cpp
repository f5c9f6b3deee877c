// The aquarium under a real window manager and panel (openbox and tint2), as a desktop user
// runs it: the window asks for the full-screen state, covers the whole screen and keeps the
// panel off it, also while the Fish Settings dialog is open, which stays on top and usable.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "fault_support.h"
#include "harness.h"
#include "menu_support.h"

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

constexpr const char* kWindowTitle = "QuillfinScr";
constexpr const char* kDialogTitle = "Fish Settings - Free 3D Quillfin Screensaver 1.0";
constexpr int kWidth = 1024, kHeight = 768;

// Our own connection to the display, for what the tools do not show: properties and the
// stacking order of the top-level windows.
class Desktop {
 public:
  explicit Desktop(const std::string& display) : dpy_(XOpenDisplay(display.c_str())) {}
  ~Desktop() {
    if (dpy_) XCloseDisplay(dpy_);
  }
  bool ok() const { return dpy_ != nullptr; }

  // Whether a window manager has announced itself on the root window.
  bool HasWindowManager() {
    return !Atoms(DefaultRootWindow(dpy_), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
  }

  bool IsFullScreen(unsigned long window) {
    const Atom fullScreen = XInternAtom(dpy_, "_NET_WM_STATE_FULLSCREEN", False);
    for (unsigned long a : Atoms(window, "_NET_WM_STATE", XA_ATOM)) {
      if (a == fullScreen) return true;
    }
    return false;
  }

  // Position of the window's top-level ancestor among the root's children, bottom first; a
  // higher number is drawn over a lower one. -1 when the window is gone.
  int StackingIndex(unsigned long window) {
    const Window root = DefaultRootWindow(dpy_);
    Window top = window;
    for (;;) {
      Window r, parent;
      Window* children = nullptr;
      unsigned int n = 0;
      if (!XQueryTree(dpy_, top, &r, &parent, &children, &n)) return -1;
      if (children) XFree(children);
      if (parent == root || parent == 0) break;
      top = parent;
    }
    Window r, parent;
    Window* children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy_, root, &r, &parent, &children, &n)) return -1;
    int index = -1;
    for (unsigned int i = 0; i < n; ++i) {
      if (children[i] == top) index = static_cast<int>(i);
    }
    if (children) XFree(children);
    return index;
  }

 private:
  std::vector<unsigned long> Atoms(Window window, const char* property, Atom type) {
    std::vector<unsigned long> values;
    Atom actual;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    const Atom name = XInternAtom(dpy_, property, False);
    if (XGetWindowProperty(dpy_, window, name, 0, 64, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data) {
      if (format == 32) {
        const unsigned long* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
      }
      XFree(data);
    }
    return values;
  }

  Display* dpy_;
};

// The share of the panel's pixels that look as they did when only the panel was on screen.
double ShareLikeThePanel(const e2e::Image& now, const e2e::Image& panelAlone,
                         const e2e::WindowInfo& panel) {
  long long same = 0, all = 0;
  for (int y = panel.y; y < panel.y + panel.height; ++y) {
    for (int x = panel.x; x < panel.x + panel.width; ++x) {
      ++all;
      if (now.At(x, y) == panelAlone.At(x, y)) ++same;
    }
  }
  return all ? static_cast<double>(same) / all : 1.0;
}

// Pixels in the window's rectangle that are not black.
long long LitPixels(const e2e::Image& image, const e2e::WindowInfo& w) {
  long long lit = 0;
  for (int y = w.y; y < w.y + w.height; ++y) {
    for (int x = w.x; x < w.x + w.width; ++x) {
      if (image.At(x, y) != 0) ++lit;
    }
  }
  return lit;
}

class UnderWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.ok()) << s.error();
    ASSERT_TRUE(desktop.ok());
    ASSERT_GT(s.StartProgram({"openbox"}), 0);
    const auto deadline = std::chrono::steady_clock::now() + e2e::kStartTimeout;
    while (!desktop.HasWindowManager() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(e2e::Ms{50});
    }
    ASSERT_TRUE(desktop.HasWindowManager()) << "openbox did not start";
    ASSERT_GT(s.StartProgram({"tint2"}), 0);
    ASSERT_TRUE(s.WaitForWindow("tint2", e2e::kStartTimeout, &panel)) << "no panel";
    ASSERT_GT(panel.width, 0);
    // Its desktop name and clock are drawn soon after it maps, light on its dark ground.
    const auto drawn = std::chrono::steady_clock::now() + e2e::kStartTimeout;
    do {
      panelAlone = s.Capture();
      if (LitPixels(panelAlone, panel) > 0) break;
      std::this_thread::sleep_for(e2e::Ms{100});
    } while (std::chrono::steady_clock::now() < drawn);
    ASSERT_GT(LitPixels(panelAlone, panel), 0) << "the panel shows nothing";
  }

  // The window covers the screen in the full-screen state, over the panel, and the panel's
  // pixels are gone from the screen.
  void ExpectWindowCoversThePanel(const char* when) {
    e2e::WindowInfo w;
    ASSERT_TRUE(s.GetWindowInfo(aquarium.id, &w)) << when;
    EXPECT_EQ(w.x, 0) << when;
    EXPECT_EQ(w.y, 0) << when;
    EXPECT_EQ(w.width, kWidth) << when;
    EXPECT_EQ(w.height, kHeight) << when;
    EXPECT_TRUE(desktop.IsFullScreen(aquarium.id)) << when;
    EXPECT_GT(desktop.StackingIndex(aquarium.id), desktop.StackingIndex(panel.id)) << when;
    const double share = ShareLikeThePanel(s.Capture(), panelAlone, panel);
    std::printf("%s: %.1f%% of the panel's pixels still show it\n", when, 100 * share);
    EXPECT_LT(share, 0.25) << when;
  }

  e2e::Session s{kWidth, kHeight};
  Desktop desktop{s.display()};
  e2e::WindowInfo panel, aquarium;
  e2e::Image panelAlone;
};

TEST_F(UnderWindowManager, FrameIsFullScreenOverThePanelAlsoWithTheDialogOpen) {
  ASSERT_TRUE(s.RunTool({"mkdir", "-p", s.PlatformFolder()}));
  std::string counts = "[Fish Number]\n";
  for (int j = 0; j < 10; ++j) counts += "Fish" + std::to_string(j) + "=1\n";
  ASSERT_TRUE(e2e::WriteFile(s.SettingsPath(), counts));
  const pid_t pid = s.Launch();
  ASSERT_TRUE(s.WaitForWindow(kWindowTitle, e2e::kStartTimeout, &aquarium));
  ASSERT_GE(s.CountRepaints(aquarium.id, 5, e2e::Ms{20000}), 5);
  ExpectWindowCoversThePanel("running");
  s.Screenshot("aquarium");

  const e2e::MenuAt menu{400, 300};
  ASSERT_TRUE(s.Click(menu.x, menu.y, 3));
  ASSERT_TRUE(
      e2e::WaitForPixel(s, menu.StripX(), menu.StripY(0), e2e::kMenuStrip, true, e2e::Ms{10000}))
      << "no menu at the pointer";
  ASSERT_TRUE(s.Click(menu.ItemX(), menu.ItemY(0)));
  e2e::WindowInfo dialog;
  ASSERT_TRUE(s.WaitForWindow(kDialogTitle, e2e::Ms{15000}, &dialog));
  ASSERT_GE(s.CountRepaints(aquarium.id, 5, e2e::Ms{20000}), 5);  // the aquarium goes on
  ExpectWindowCoversThePanel("dialog open");
  EXPECT_GT(desktop.StackingIndex(dialog.id), desktop.StackingIndex(aquarium.id));
  s.Screenshot("dialog");

  // Usable: a click selects species 3, keys add three of it, and the file has them.
  ASSERT_TRUE(s.Click(dialog.x + 350, dialog.y + 45));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(s.Key("a"));
  std::string saved;
  const auto until = std::chrono::steady_clock::now() + e2e::Ms{10000};
  while (std::chrono::steady_clock::now() < until) {
    saved = s.ReadSettingsFile();
    if (saved.find("Fish3=4\n") != std::string::npos) break;
    std::this_thread::sleep_for(e2e::Ms{20});
  }
  EXPECT_NE(saved.find("Fish3=4\n"), std::string::npos) << saved;

  ASSERT_TRUE(s.Key("Escape"));
  ASSERT_TRUE(s.WaitForNoWindow(kDialogTitle, e2e::Ms{10000}));
  ExpectWindowCoversThePanel("dialog closed");
  ASSERT_TRUE(s.Key("Escape"));
  int status = -1;
  ASSERT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status));
  EXPECT_EQ(status, 0);
}

}  // namespace
