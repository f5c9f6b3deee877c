// The program's own windows over and before the full-screen aquarium on Wayland, under sway
// headless with two outputs. The compositor places them of its own accord (sway centres a
// window of a full-screen one on that one's output, over it): the right-click menu shows and
// answers the pointer there, a click on the aquarium closes it, its item opens the Fish
// Settings dialog over the aquarium, the link's tooltip shows over the dialog, Escape closes
// the dialog and then ends the program; a box shown before the frames answers the keyboard;
// and the aquarium takes both outputs full screen throughout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fault_support.h"
#include "menu_support.h"
#include "stand_in_daemon.h"
#include "sway_support.h"

namespace {

using e2e::Ms;
using e2e::SwaySession;

constexpr const char* kAppName = "QuillfinScr";  // the frames' title, and a box's own caption
constexpr const char* kDialogTitle = "Fish Settings - Free 3D Quillfin Screensaver 1.0";
constexpr std::uint32_t kDialogFace = 0xC0C0C0;  // a box's face, the dialog's strip of buttons
constexpr int kMenuWidth = 144, kMenuHeight = 100;
constexpr const char* kLink = "https://quillfin.example.org/";  // the tooltip says where it leads
constexpr std::uint32_t kTipBackground = 0xFFFFE1;

class WaylandPopups : public ::testing::Test {
 protected:
  // The program's views that are not full screen (its menu or dialog), once `count` are shown.
  std::vector<SwaySession::View> Others() {
    std::vector<SwaySession::View> found;
    for (const SwaySession::View& v : s.Views()) {
      if (v.pid == pid && v.visible && v.fullscreenMode == 0) found.push_back(v);
    }
    return found;
  }
  // Both outputs covered by the program's full-screen frames.
  bool FullScreenOnBoth() {
    int frames = 0;
    for (const SwaySession::View& v : s.Views()) {
      frames +=
          v.pid == pid && v.visible && v.fullscreenMode == 1 && v.width == 1280 && v.height == 720;
    }
    return frames == 2;
  }
  // The picture of all outputs shows `rgb` at every one of the points.
  bool Shows(const std::vector<std::pair<int, int>>& points, std::uint32_t rgb) {
    const e2e::Image shot = s.Capture();
    for (const auto& p : points) {
      if (!shot.ok() || shot.At(p.first, p.second) != rgb) return false;
    }
    return true;
  }

  SwaySession s{2, 1280, 720};
  pid_t pid = -1;
};

TEST_F(WaylandPopups, MenuAndDialogOverTheFullScreenAquarium) {
  START_SWAY(s);
  const std::string program = s.CopyProgram(QUILLFIN_BINARY);
  ASSERT_FALSE(program.empty());
  // The pointer is in the seat before the program starts: a client that binds its pointer
  // only when the seat gains one would miss a click sent at once.
  ASSERT_TRUE(s.MoveMouse(400, 300));
  pid = s.Launch({program});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(e2e::WaitUntil([&] {
    return FullScreenOnBoth() && e2e::ShowsScene(e2e::Judge(s.Capture("HEADLESS-1")));
  })) << e2e::ReadFile(s.LogPath(program));

  // The menu: a window of the aquarium's on the output clicked, over the aquarium. A click on
  // the aquarium closes it without a choice, wherever the two lie (the program cannot know).
  SwaySession::View menu;
  for (const char* round : {"menu", "menu-again"}) {
    ASSERT_TRUE(s.Click(400, 300, "right"));
    const bool shown = e2e::WaitUntil([&] {
      const std::vector<SwaySession::View> others = Others();
      if (others.size() != 1) return false;
      menu = others[0];
      const e2e::MenuAt at{menu.x, menu.y};
      return Shows({{at.StripX(), at.StripY(0)}, {at.StripX(), at.StripY(1)}}, e2e::kMenuStrip) &&
             Shows({{menu.x + 2 + 139, at.StripY(1)}}, e2e::kMenuTextArea);
    });
    s.Screenshot(round);
    ASSERT_TRUE(shown) << round << ": no menu over the aquarium (see the screenshot)\n"
                       << e2e::ReadFile(s.LogPath(program));
    EXPECT_EQ(menu.output, "HEADLESS-1");
    EXPECT_EQ(menu.width, kMenuWidth);
    EXPECT_EQ(menu.height, kMenuHeight);
    EXPECT_TRUE(menu.title.empty()) << menu.title;
    EXPECT_TRUE(FullScreenOnBoth());
    if (std::string(round) == "menu-again") break;
    // Where the menu's first item would be if the menu lay at the aquarium's corner.
    ASSERT_TRUE(s.Click(2 + 70, 2 + 24, "left"));
    ASSERT_TRUE(e2e::WaitUntil([&] { return Others().empty(); }, Ms{10000}));
  }

  // The item under the pointer turns into the tinted block; a click on it opens the dialog.
  const e2e::MenuAt at{menu.x, menu.y};
  ASSERT_TRUE(s.MoveMouse(at.ItemX(), at.ItemY(0)));
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        return Shows({{menu.x + 2 + 130, menu.y + 2 + 2}}, e2e::kMenuSelected);
      },
      Ms{10000}));
  s.Screenshot("menu-hover");
  ASSERT_TRUE(s.Click(at.ItemX(), at.ItemY(0), "left"));
  SwaySession::View dialog;
  const bool opened = e2e::WaitUntil([&] {
    const std::vector<SwaySession::View> others = Others();
    if (others.size() != 1 || others[0].title != kDialogTitle) return false;
    dialog = others[0];
    // Most of its bottom strip in the dialog's face colour: it is drawn, and on top.
    const e2e::Image shot = s.Capture();
    int face = 0, all = 0;
    for (int y = dialog.y + dialog.height - 24; y < dialog.y + dialog.height - 4; ++y) {
      for (int x = dialog.x + 4; x < dialog.x + dialog.width - 4; x += 2, ++all)
        face += shot.ok() && shot.At(x, y) == kDialogFace;
    }
    return face * 2 > all;
  });
  s.Screenshot("dialog");
  ASSERT_TRUE(opened) << "no dialog over the aquarium (see the screenshot)";
  EXPECT_EQ(dialog.output, "HEADLESS-1");
  EXPECT_TRUE(FullScreenOnBoth());
  EXPECT_TRUE(e2e::ShowsScene(e2e::Judge(s.Capture("HEADLESS-2"))));

  // The link's tooltip: a window of the dialog's, over it, gone once the pointer leaves the link.
  const int linkX = dialog.x + 50, linkY = dialog.y + dialog.height - 12;
  ASSERT_TRUE(s.MoveMouse(linkX - 10, linkY));
  ASSERT_TRUE(s.MoveMouse(linkX, linkY));
  SwaySession::View tip;
  const bool tipShown = e2e::WaitUntil([&] {
    for (const SwaySession::View& v : Others()) {
      if (v.title == kLink) tip = v;
    }
    return !tip.title.empty() && Shows({{tip.x + 2, tip.y + 2}}, kTipBackground);
  });
  s.Screenshot("tooltip");
  ASSERT_TRUE(tipShown) << "no tooltip (see the screenshot)";
  EXPECT_EQ(tip.output, "HEADLESS-1");
  ASSERT_TRUE(s.MoveMouse(dialog.x + dialog.width / 2, dialog.y + dialog.height / 2));
  EXPECT_TRUE(e2e::WaitUntil([&] { return Others().size() == 1; }, Ms{10000}));

  // Escape closes the dialog, the aquarium is full screen as before and has the keyboard again.
  ASSERT_TRUE(s.Key("Escape"));
  EXPECT_TRUE(e2e::WaitUntil([&] { return Others().empty(); }, Ms{10000}));
  EXPECT_TRUE(FullScreenOnBoth());
  EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::ShowsScene(e2e::Judge(s.Capture("HEADLESS-1"))); }));
  s.Screenshot("closed");
  ASSERT_TRUE(s.Key("Escape"));
  int status = -1;
  ASSERT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status)) << "Escape did not reach it";
  EXPECT_EQ(status, 0) << e2e::ReadFile(s.LogPath(program));
}

// A box the program shows before its frames (a backdrop picture that does not decode): a
// window of its own that the compositor shows, which Return closes; the aquarium then takes
// both outputs full screen.
TEST_F(WaylandPopups, ABoxBeforeTheAquariumShowsAndAnswersTheKeyboard) {
  START_SWAY(s);
  const std::string broken = s.home() + "/broken.jpg";
  ASSERT_TRUE(e2e::WriteFile(broken, "not a picture"));
  ASSERT_FALSE(e2e::WriteUserSettings(s, "[Quillfin]\nBackdropPicture=" + broken + "\n").empty());
  const std::string program = s.CopyProgram(QUILLFIN_BINARY);
  ASSERT_FALSE(program.empty());
  pid = s.Launch({program});
  ASSERT_GT(pid, 0);
  const bool shown = e2e::WaitUntil([&] {
    const std::vector<SwaySession::View> others = Others();
    return others.size() == 1 && others[0].title == kAppName &&
           Shows({{others[0].x + others[0].width / 2, others[0].y + others[0].height / 2}},
                 kDialogFace);
  });
  s.Screenshot("box");
  ASSERT_TRUE(shown) << "no box (see the screenshot)\n" << e2e::ReadFile(s.LogPath(program));
  ASSERT_TRUE(s.Key("Return"));
  EXPECT_TRUE(e2e::WaitUntil([&] {
    return Others().empty() && FullScreenOnBoth() &&
           e2e::ShowsScene(e2e::Judge(s.Capture("HEADLESS-1")));
  })) << "the aquarium did not follow the box";
  s.Screenshot("after-box");
  ASSERT_TRUE(s.Key("Escape"));
  int status = -1;
  ASSERT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status)) << "Escape did not reach it";
  EXPECT_EQ(status, 0) << e2e::ReadFile(s.LogPath(program));
}

}  // namespace
