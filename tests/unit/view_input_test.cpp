// The view's keyboard and mouse rules that need no display: F1 flips the help text, a mouse
// move restarts the cursor's idle count, and commands other than the menu's pass on.
#include <gtest/gtest.h>

#include "app/aquarium_view.h"
#include "fish/population.h"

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
  ASSERT_EQ(view.m_driver.m_bShowHelp, 1);
  struct Step {
    uint32_t key;
    unsigned char help;
  };
  for (const Step step :
       {Step{plat::kKeyF1, 0}, Step{plat::kKeyF1 + 1, 0}, Step{'A', 0}, Step{plat::kKeyF1, 1}}) {
    plat::Message m = KeyDown(&view, step.key);
    EXPECT_FALSE(view.PreTranslateMessage(m));  // the key still reaches the view
    EXPECT_EQ(view.m_driver.m_bShowHelp, step.help) << step.key;
  }
}

TEST(ViewInputTest, MouseMoveRestartsTheIdleCount) {
  CAquariumView view;
  view.m_nCursorIdle = 100;
  view.SendMessage(plat::kMsgMouseMove, 0, plat::PackPoint(3, 4));
  EXPECT_EQ(view.m_nCursorIdle, 0);
}

// Each scene step of a frame counts one frame of rest, up to 100; a frame without steps (none
// was due) counts none.
TEST(ViewInputTest, FrameStepsCountTheCursorsRestUpTo100) {
  struct Case {
    int idle, steps, after;
  };
  for (const Case c :
       {Case{0, 1, 1}, Case{10, 4, 14}, Case{98, 4, 100}, Case{100, 1, 100}, Case{50, 0, 50}}) {
    CAquariumView view;
    view.m_nCursorIdle = c.idle;
    view.StepCursorIdle(c.steps);
    EXPECT_EQ(view.m_nCursorIdle, c.after) << c.idle << " + " << c.steps;
  }
}

// The Fish Settings dialog's counts reach this view's scene and the scenes of the windows on
// other displays that follow the settings, and no longer those that were let go.
TEST(ViewInputTest, AppliedFishCountsReachEveryFollowingScene) {
  CAquariumView view;
  CSceneDriver followed, letGo;
  view.FollowSettings(&followed);
  view.FollowSettings(&letGo);
  view.StopFollowingSettings(&letGo);
  int32_t counts[kSpeciesCount] = {};
  counts[3] = 7;
  ApplyFishCounts(counts);
  view.FishCountsApplied();
  EXPECT_EQ(view.m_driver.m_scene.Settings().nFishCount[3], 7);
  EXPECT_EQ(followed.m_scene.Settings().nFishCount[3], 7);
  EXPECT_EQ(letGo.m_scene.Settings().nFishCount[3], 0);
  const int32_t none[kSpeciesCount] = {};
  ApplyFishCounts(none);
}

TEST(ViewInputTest, OtherCommandsAreNotTaken) {
  CAquariumView view;
  EXPECT_FALSE(view.OnCommand(1035, 0));
}

}  // namespace
