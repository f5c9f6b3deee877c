// The message box as a person sees it: with no temporary folder the program says so in a
// box captioned "ERROR"; Return, Escape or a click on OK closes it and the empty window stays;
// once the boxes are closed the keyboard is the aquarium's again.
#include <gtest/gtest.h>

#include "fault_support.h"
#include "harness.h"

namespace {

// The box paints its face in the classic button grey.
constexpr std::uint32_t kFace = 0xC0C0C0;

enum class Dismiss { kReturn, kEscape, kClickOk };

TEST(MessageBox, MissingTempFolderIsReportedAndTheBoxCanBeDismissed) {
  for (Dismiss how : {Dismiss::kReturn, Dismiss::kEscape, Dismiss::kClickOk}) {
    SCOPED_TRACE(static_cast<int>(how));
    e2e::Session s;
    ASSERT_TRUE(s.ok()) << s.error();
    s.SetEnv("TMPDIR", s.home() + "/no-such-folder");
    const pid_t pid = s.Launch();
    e2e::WindowInfo box;
    ASSERT_TRUE(s.WaitForWindow("ERROR", e2e::kStartTimeout, &box));
    EXPECT_GT(box.width, 100);
    EXPECT_GT(box.height, 50);
    EXPECT_TRUE(s.FindWindows("QuillfinScr").empty());  // the window waits for the box

    // Wait for the box's first paint, then look at it.
    e2e::Image shot;
    for (int attempt = 0; attempt < 100; ++attempt) {
      shot = s.Capture();
      if (shot.ok() && shot.At(box.x + 4, box.y + 4) == kFace) break;
    }
    ASSERT_TRUE(shot.ok());
    EXPECT_EQ(shot.At(box.x + 4, box.y + 4), kFace);
    int dark = 0;  // the text and the button's border
    for (int y = box.y; y < box.y + box.height; ++y) {
      for (int x = box.x; x < box.x + box.width; ++x) dark += shot.At(x, y) == 0 ? 1 : 0;
    }
    EXPECT_GT(dark, 50);
    s.Screenshot("box");

    switch (how) {
      case Dismiss::kReturn:
        ASSERT_TRUE(s.Key("Return"));
        break;
      case Dismiss::kEscape:
        ASSERT_TRUE(s.Key("Escape"));
        break;
      case Dismiss::kClickOk:
        // OK sits centred, 12 pixels above the bottom edge, 23 pixels high.
        ASSERT_TRUE(s.Click(box.x + box.width / 2, box.y + box.height - 12 - 11));
        break;
    }
    ASSERT_TRUE(s.WaitForNoWindow("ERROR", e2e::kExitTimeout));
    // The window comes up empty, and Escape still ends the program.
    ASSERT_TRUE(s.WaitForWindow("QuillfinScr", e2e::kStartTimeout));
    EXPECT_TRUE(s.IsRunning(pid));
    ASSERT_TRUE(s.Key("Escape"));
    int status = -1;
    ASSERT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status));
    EXPECT_EQ(status, 0);
  }
}

TEST(MessageBox, ClickOutsideTheButtonDoesNotDismiss) {
  e2e::Session s;
  ASSERT_TRUE(s.ok()) << s.error();
  s.SetEnv("TMPDIR", s.home() + "/no-such-folder");
  s.Launch();
  e2e::WindowInfo box;
  ASSERT_TRUE(s.WaitForWindow("ERROR", e2e::kStartTimeout, &box));
  ASSERT_TRUE(s.Click(box.x + 5, box.y + 5));           // on the box, off the button
  ASSERT_TRUE(s.Click(box.x + box.width + 50, box.y));  // beside the box
  ASSERT_TRUE(s.Key("a"));                              // a key that does nothing
  // Return goes to the box after all that: the box was still there to take it.
  ASSERT_TRUE(s.Key("Return"));
  EXPECT_TRUE(s.WaitForNoWindow("ERROR", e2e::kExitTimeout));
  EXPECT_TRUE(s.WaitForWindow("QuillfinScr", e2e::kStartTimeout));
}

// A config "folder" that is a file: the scene's build says so in one or more boxes while the
// view already exists. Each is closed with a key, and then Escape, with no click anywhere,
// reaches the aquarium and ends the program.
TEST(MessageBox, KeyboardGoesBackToTheAquariumOnceTheStartUpBoxesClose) {
  e2e::Session s;
  ASSERT_TRUE(s.ok()) << s.error();
  ASSERT_TRUE(e2e::WriteFile(s.home() + "/a-file", "not a folder\n"));
  s.SetEnv("XDG_CONFIG_HOME", s.home() + "/a-file");
  // Without a folder the files go to the working folder: the test's home, not the build's.
  const pid_t pid = s.Launch({"env", "-C", s.home()});
  int boxes = 0;
  e2e::WindowInfo aquarium;
  const auto deadline = std::chrono::steady_clock::now() + e2e::kStartTimeout;
  while (!s.WaitForWindow(e2e::kTitle, e2e::Ms{500}, &aquarium)) {
    boxes += e2e::DismissErrorBoxes(s);
    ASSERT_TRUE(s.IsRunning(pid));
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no window";
  }
  ASSERT_GE(s.CountRepaints(aquarium.id, 3, e2e::Ms{20000}), 3);
  boxes += e2e::DismissErrorBoxes(s);  // the ambient sound's, on the first frames
  EXPECT_GE(boxes, 1);
  ASSERT_TRUE(s.Key("Escape"));
  int status = -1;
  ASSERT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status)) << "Escape did not reach it";
  EXPECT_EQ(status, 0);
}

}  // namespace
