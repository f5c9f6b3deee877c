// The hyperlink label: error texts by code, its colours in every state, fitting to its text,
// and opening through a stand-in opener found on PATH without waiting for it.
#include "controls/link_label.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/draw2d/memory_dc.h"
#include "platform/os/open_url.h"
#include "platform/toolkit/app.h"
#include "settings_test_support.h"

namespace {

TEST(LinkLabelTest, ErrorTextsByCode) {
  struct Case {
    int code;
    const char* text;
  };
  // Every code with a fixed text, then codes without one.
  const Case cases[] = {
      {0, "The operating system is out\nof memory or resources."},
      {2, "The specified file was not found."},
      {3, "The specified path was not found."},
      {5, "The operating system denied\naccess to the specified file."},
      {8, "There was not enough memory to complete the operation."},
      {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
      {26, "A sharing violation occurred. "},
      {27, "The filename association is\nincomplete or invalid."},
      {28, "The DDE transaction could not\nbe completed because the request timed out."},
      {29, "The DDE transaction failed."},
      {30,
       "The DDE transaction could not\nbe completed because other DDE transactions\nwere being "
       "processed."},
      {31, "There is no application associated\nwith the given filename extension."},
      {32, "The specified dynamic-link library was not found."},
      {1, "Unknown Error (1) occurred."},
      {4, "Unknown Error (4) occurred."},
      {33, "Unknown Error (33) occurred."},
      {-7, "Unknown Error (-7) occurred."},
  };
  for (const Case& c : cases) EXPECT_EQ(CLinkLabel::LinkErrorText(c.code), c.text) << c.code;
  EXPECT_EQ(CLinkLabel::LinkErrorMessage(26),
            "Unable to open hyperlink:\n\nA sharing violation occurred. ");
}

TEST(LinkLabelTest, ColourFollowsHoverAndVisited) {
  struct Case {
    int hover, visited;
    plat::Colour colour;
  };
  const Case cases[] = {
      {0, 0, plat::Rgb(0, 0, 238)},
      {0, 1, plat::Rgb(85, 26, 139)},
      {1, 1, plat::sys::kHighlight},
      {1, 0, plat::sys::kHighlight},
  };
  CLinkLabel label;
  for (const Case& c : cases) {
    label.m_bHover = c.hover;
    label.m_bVisited = c.visited;
    plat::MemoryDc dc(4, 4);
    plat::Brush brush = plat::Brush::Solid(0);
    EXPECT_TRUE(label.CtlColor(dc, plat::kCtlColorStatic, &brush));
    EXPECT_EQ(dc.TextColour(), c.colour) << c.hover << c.visited;
    EXPECT_TRUE(brush.hollow);
    EXPECT_EQ(dc.CurrentBackgroundMode(), plat::BackgroundMode::kTransparent);
  }
}

TEST(LinkLabelTest, AttachingFitsTheTextAndShowsTheTargetInTheTooltip) {
  plat::App app;
  plat::Window parent;
  ASSERT_TRUE(parent.Create("", 0, plat::Rect{0, 0, 400, 100}, nullptr, 0));
  CLinkLabel label;
  ASSERT_TRUE(label.Create("https://example.org/", plat::kStyleChild | plat::kStyleVisible,
                           plat::Rect{10, 20, 300, 60}, &parent, 1037));
  label.SetFont(&plat::Font::DialogFont(), false);
  label.PreSubclassWindow();
  EXPECT_EQ(label.m_strTarget, "https://example.org/");
  EXPECT_FALSE(label.IsMouseTransparent());  // clicks are reported now
  EXPECT_TRUE(label.m_fontLink.Describe().underline);
  const plat::Size text = label.m_fontLink.Measure("https://example.org/");
  ASSERT_GT(text.cx, 0);
  const plat::Rect r = label.WindowRect();
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.Width(), text.cx);
  EXPECT_EQ(r.Height(), text.cy);

  plat::Message move;
  move.window = &label;
  move.message = plat::kMsgMouseMove;
  move.lParam = plat::PackPoint(2, 2);
  label.PreTranslateMessage(move);
  ASSERT_NE(label.m_tooltip.ActiveText(), nullptr);
  EXPECT_EQ(*label.m_tooltip.ActiveText(), "https://example.org/");

  // Hover on the first move over it, off again on a move outside.
  label.SendMessage(plat::kMsgMouseMove, 0, plat::PackPoint(2, 2));
  EXPECT_EQ(label.m_bHover, 1);
  EXPECT_EQ(plat::Window::GetCapture(), &label);
  label.SendMessage(plat::kMsgMouseMove, 0, plat::PackPoint(2, 200));
  EXPECT_EQ(label.m_bHover, 0);
  EXPECT_EQ(plat::Window::GetCapture(), nullptr);
}

// Moves queued together reach the link as the capture stands when each is taken off the
// queue: a move queued behind the one that ends the hover does not start it again, and a
// move out queued behind the one that starts it still ends it.
TEST(LinkLabelTest, HoverEndsWhenABurstOfMovesLeavesIt) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  plat::App app;
  ASSERT_TRUE(app.StartVideo()) << SDL_GetError();
  {
    plat::Window parent;
    ASSERT_TRUE(parent.Create("", 0, plat::Rect{0, 0, 400, 100}, nullptr, 0));
    parent.ShowWindow(plat::ShowCommand::kShowNoActivate);
    ASSERT_NE(parent.NativeWindow(), nullptr);
    CLinkLabel label;
    ASSERT_TRUE(label.Create("https://example.org/", plat::kStyleChild | plat::kStyleVisible,
                             plat::Rect{10, 20, 300, 60}, &parent, 1037));
    label.SetFont(&plat::Font::DialogFont(), false);
    label.PreSubclassWindow();
    const uint32_t id = SDL_GetWindowID(parent.NativeWindow());
    const auto push = [id](int x, int y) {
      SDL_Event e{};
      e.type = SDL_MOUSEMOTION;
      e.motion.windowID = id;
      e.motion.x = x;
      e.motion.y = y;
      SDL_PushEvent(&e);
    };
    const auto drain = [&app] {
      plat::Message m;
      while (app.PeekMessage(&m, nullptr, 0, 0, true)) {
        if (!app.PreTranslate(m)) app.DispatchMessage(m);
      }
    };
    push(12, 22);
    drain();
    ASSERT_EQ(label.m_bHover, 1);
    ASSERT_EQ(plat::Window::GetCapture(), &label);
    push(250, 90);
    push(260, 90);
    drain();
    EXPECT_EQ(label.m_bHover, 0);
    EXPECT_EQ(plat::Window::GetCapture(), nullptr);
    // In and out in one burst: the move out was queued before the link took the capture,
    // and still reaches it.
    push(12, 22);
    push(250, 90);
    drain();
    EXPECT_EQ(label.m_bHover, 0);
    EXPECT_EQ(plat::Window::GetCapture(), nullptr);
    label.DestroyWindow();
    parent.DestroyWindow();
  }
  app.StopVideo();
}

class LinkOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bin_ = home_.Root() + "/bin";
    record_ = home_.Root() + "/opened";
    ASSERT_EQ(mkdir(bin_.c_str(), 0700), 0);
    oldPath_ = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", bin_.c_str(), 1);
    unsetenv("BROWSER");
  }
  void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }

  void InstallOpener(const std::string& body) {
    const std::string path = bin_ + "/xdg-open";
    settings_test::WriteWholeFile(path, "#!/bin/sh\n" + body);
    ASSERT_EQ(chmod(path.c_str(), 0700), 0);
  }
  // What the opener wrote, once it has written it (a deadline, not a fixed wait).
  std::string WaitForRecord() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      std::string text = settings_test::ReadWholeFile(record_);
      if (!text.empty() && text.back() == '\n') return text;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return settings_test::ReadWholeFile(record_);
  }
  // Moves the click's open on, as the message loop does, until its result has arrived.
  static void WaitForResult(const CLinkLabel& label) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (label.IsOpening() && std::chrono::steady_clock::now() < deadline) {
      plat::PollOpenUrls();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(label.IsOpening());
  }

  TempHome home_;
  std::string bin_, record_, oldPath_;
};

TEST_F(LinkOpenTest, ClickRunsTheOpenerWithExactlyTheAddress) {
  // Builtins only: PATH holds nothing but the stand-in. The newline marks the end.
  InstallOpener("printf '%s|' \"$#\" \"$@\" > " + record_ + "\nprintf '\\n' >> " + record_ + "\n");
  CLinkLabel label;
  label.m_strTarget = "https://example.org/a b;$(echo no)";
  label.OnClicked();
  EXPECT_EQ(WaitForRecord(), "1|https://example.org/a b;$(echo no)|\n");
  WaitForResult(label);
  EXPECT_EQ(label.m_bVisited, 1);
}

TEST_F(LinkOpenTest, FailingOpenerLeavesTheLinkUnvisited) {
  InstallOpener("exit 3\n");
  CLinkLabel label;
  label.m_strTarget = "https://example.org/";
  label.m_bVisited = 1;
  label.OnClicked();  // no display: the message box cannot show, the state still follows
  EXPECT_TRUE(label.IsOpening());  // the click did not wait for the opener
  WaitForResult(label);
  EXPECT_EQ(label.m_bVisited, 0);
}

// A label that goes while its click's open runs hears nothing of it, and nothing is left.
TEST_F(LinkOpenTest, LabelGoneBeforeTheResult) {
  InstallOpener("exit 3\n");
  {
    CLinkLabel label;
    label.m_strTarget = "https://example.org/";
    label.OnClicked();
    ASSERT_TRUE(label.IsOpening());
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (plat::PollOpenUrls() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_FALSE(plat::PollOpenUrls());
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

}  // namespace
