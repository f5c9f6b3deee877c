// The view's keyboard and mouse rules that need no display: F1 flips the help text, a mouse
// move restarts the cursor's idle count, and commands other than the menu's pass on.
#include <gtest/gtest.h>

#include "app/aquarium_view.h"

namespace {

plat::Message KeyDown(plat::Window* w, uint32_t key) {
  plat::Message m;
  m.window = w;
  m.message = plat::kMsgKeyDown;
  m.wParam = key;
  m.lParam = 1;
  return m;
}

TEST(ViewInputTest, F1FlipsTheHelpTextAndPassesTheKeyOn) {
  CAquariumView view;
  ASSERT_EQ(view.m_bShowHelp, 1);
  struct Step {
    uint32_t key;
    unsigned char help;
  };
  for (const Step step :
       {Step{plat::kKeyF1, 0}, Step{plat::kKeyF1 + 1, 0}, Step{'A', 0}, Step{plat::kKeyF1, 1}}) {
    plat::Message m = KeyDown(&view, step.key);
    EXPECT_FALSE(view.PreTranslateMessage(m));  // the key still reaches the view
    EXPECT_EQ(view.m_bShowHelp, step.help) << step.key;
  }
}

TEST(ViewInputTest, MouseMoveRestartsTheIdleCount) {
  CAquariumView view;
  g_nCursorIdle = 100;
  view.SendMessage(plat::kMsgMouseMove, 0, plat::PackPoint(3, 4));
  EXPECT_EQ(g_nCursorIdle, 0);
}

TEST(ViewInputTest, OtherCommandsAreNotTaken) {
  CAquariumView view;
  EXPECT_FALSE(view.OnCommand(1035, 0));
}

}  // namespace
