// The Fish Settings dialog's rules, run on the real dialog created hidden (no display): the
// counts it loads and shows, Add/Delete/Random/Clear, selection by click, keys, and what it
// saves and applies to the scene.
#include "dialogs/fish_settings_dlg.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/toolkit/app.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "settings_test_support.h"

namespace {

class FishSettingsDlgTest : public ::testing::Test {
 protected:
  // Writes the "Fish Number" section with these counts, then opens the dialog on it.
  void Open(const std::string& section) {
    settings_test::WriteWholeFile(home.SettingsPath(), "[Fish Number]\n" + section);
    ASSERT_TRUE(dlg.Create(nullptr));
  }
  std::string Total() const { return dlg.GetDlgItemText(CFishSettingsDlg::kIdTotal); }
  void Click(int x, int y) {
    dlg.SendMessage(plat::kMsgLButtonDown, plat::kMouseLeft, plat::PackPoint(x, y));
  }
  void Key(uint32_t key, uint32_t flags = 0) {
    plat::Message m;
    m.window = dlg.GetDlgItem(CFishSettingsDlg::kIdAdd);
    m.message = plat::kMsgKeyDown;
    m.wParam = key;
    m.lParam = 1 | flags;
    EXPECT_TRUE(dlg.PreTranslateMessage(m));
  }
  std::string Saved() const { return settings_test::ReadWholeFile(home.SettingsPath()); }

  TempHome home;
  plat::App app;
  // The aquarium behind the dialog: its cursor's idle count, which the dialog keeps at 0, and
  // the counts it was told were applied, as the scene takes them then.
  struct Aquarium : FishSettingsWatcher {
    void RestartCursorIdle() override { cursorIdle = 0; }
    void FishCountsApplied() override {
      ++applied;
      for (int i = 0; i < kSpeciesCount; ++i) counts[i] = g_nFishCount[i];
    }
    int cursorIdle = 0;
    int applied = 0;
    int32_t counts[kSpeciesCount] = {};
  } aquarium;
  CFishSettingsDlg dlg{&aquarium};
};

TEST_F(FishSettingsDlgTest, LoadsAndShowsTheCounts) {
  Open("Fish0=3\nFish2=2\n");
  const int32_t expected[kSpeciesCount] = {3, 0, 2, 0, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < kSpeciesCount; ++i) EXPECT_EQ(dlg.m_nCount[i], expected[i]) << i;
  EXPECT_EQ(Total(), "Total:5/50");
  EXPECT_EQ(dlg.Text(), "Fish Settings - Free 3D Quillfin Screensaver 1.0");
  EXPECT_EQ(dlg.m_rcCell[7].left, 202);
  EXPECT_EQ(dlg.m_rcCell[7].top, 92);
  EXPECT_EQ(dlg.m_rcCell[7].right, 302);
}

TEST_F(FishSettingsDlgTest, SelectionByClick) {
  Open("");
  struct Case {
    int x, y;
    int selected;
  };
  const Case cases[] = {
      {250, 100, 7}, {10, 10, 0}, {499, 179, 9}, {250, 451, -1}, {50, 300, 15}, {250, 450, 27},
  };
  for (const Case& c : cases) {
    Click(c.x, c.y);
    EXPECT_EQ(dlg.m_nSelected, c.selected) << c.x << "," << c.y;
  }
}

TEST_F(FishSettingsDlgTest, AddAndDeleteRules) {
  struct Case {
    const char* file;
    int cell;  // clicked cell centre, or -1 for none
    char key;
    int count0;  // count of species 0 afterwards
    const char* total;
  };
  const Case cases[] = {
      {"Fish0=1\n", 0, 'A', 2, "Total:2/50"},
      {"Fish0=1\n", -1, 'A', 1, "Total:1/50"},             // nothing selected
      {"Fish0=45\nFish1=5\n", 0, 'A', 45, "Total:50/50"},  // the total is full
      {"Fish0=0\n", 0, 'D', 0, "Total:0/50"},
      {"Fish0=4\n", 0, 'D', 3, "Total:3/50"},
      {"Fish0=80\n", 0, 'D', 79, "Total:79/50"},
      // A damaged file: counts at the int's limits neither wrap nor overflow the total.
      {"Fish0=2147483647\nFish1=-2147483647\n", 0, 'A', 50, "Total:-2147483597/50"},
      {"Fish0=-2147483648\n", 0, 'D', 0, "Total:0/50"},
      {"Fish0=2147483647\nFish1=2147483647\n", 0, 'A', 2147483647, "Total:4294967294/50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    settings_test::WriteWholeFile(home.SettingsPath(), std::string("[Fish Number]\n") + c.file);
    CFishSettingsDlg d;
    ASSERT_TRUE(d.Create(nullptr));
    if (c.cell >= 0)
      d.SendMessage(plat::kMsgLButtonDown, plat::kMouseLeft, plat::PackPoint(50, 45));
    plat::Message m;
    m.window = &d;
    m.message = plat::kMsgKeyDown;
    m.wParam = static_cast<uint64_t>(c.key);
    m.lParam = 1;
    EXPECT_TRUE(d.PreTranslateMessage(m));
    EXPECT_EQ(d.m_nCount[0], c.count0);
    EXPECT_EQ(d.GetDlgItemText(CFishSettingsDlg::kIdTotal), c.total);
  }
}

TEST_F(FishSettingsDlgTest, ButtonsKeysWithShiftAndDoubleClicks) {
  Open("Fish3=1\n");
  Click(350, 45);  // species 3
  Key('A', plat::kKeyFlagShift);
  Key('A');
  EXPECT_EQ(dlg.m_nCount[3], 3);
  dlg.SendMessage(plat::kMsgCommand, CFishSettingsDlg::kIdAdd,
                  reinterpret_cast<int64_t>(dlg.GetDlgItem(CFishSettingsDlg::kIdAdd)));
  dlg.SendMessage(plat::kMsgLButtonDblClk, plat::kMouseLeft, plat::PackPoint(350, 45));
  EXPECT_EQ(dlg.m_nCount[3], 5);
  dlg.SendMessage(plat::kMsgRButtonDblClk, plat::kMouseRight, plat::PackPoint(350, 45));
  dlg.SendMessage(plat::kMsgCommand, CFishSettingsDlg::kIdDelete, 0);
  EXPECT_EQ(dlg.m_nCount[3], 3);
  EXPECT_EQ(Total(), "Total:3/50");
  // Other keys go on to the dialog's own handling.
  plat::Message other;
  other.window = &dlg;
  other.message = plat::kMsgKeyDown;
  other.wParam = 'X';
  EXPECT_FALSE(dlg.PreTranslateMessage(other));
}

TEST_F(FishSettingsDlgTest, RandomAndClear) {
  Open("Fish0=9\n");
  Click(50, 45);
  for (int round = 0; round < 20; ++round) {
    Key('R');
    int sum = 0;
    for (int i = 0; i < kSpeciesCount; ++i) {
      EXPECT_GE(dlg.m_nCount[i], 1);
      EXPECT_LE(dlg.m_nCount[i], 3);
      sum += dlg.m_nCount[i];
    }
    EXPECT_EQ(Total(), "Total:" + std::to_string(sum) + "/50");
    EXPECT_EQ(dlg.m_nSelected, -1);
  }
  Key('C', plat::kKeyFlagShift);
  for (int i = 0; i < kSpeciesCount; ++i) EXPECT_EQ(dlg.m_nCount[i], 0);
  EXPECT_EQ(Total(), "Total:0/50");
}

TEST_F(FishSettingsDlgTest, CountAbove50IsKeptButTheSceneGets50) {
  Open("Fish4=80\nFish0=2\n");
  EXPECT_EQ(dlg.m_nCount[4], 80);
  EXPECT_EQ(Total(), "Total:82/50");
  dlg.SendMessage(plat::kMsgTimer, CFishSettingsDlg::kSaveTimer);
  const std::string saved = Saved();
  EXPECT_NE(saved.find("Fish4=80"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Fish9=0"), std::string::npos) << saved;
  EXPECT_EQ(g_nFishCount[4], 50);
  EXPECT_EQ(g_nFishCount[0], 2);
}

TEST_F(FishSettingsDlgTest, TimerAndOkSaveButCancelDoesNot) {
  Open("Fish1=1\n");
  Click(150, 45);
  Key('A');
  aquarium.cursorIdle = 77;
  dlg.SendMessage(plat::kMsgTimer, CFishSettingsDlg::kSaveTimer);
  EXPECT_EQ(aquarium.cursorIdle, 0);
  EXPECT_NE(Saved().find("Fish1=2"), std::string::npos);
  EXPECT_EQ(aquarium.applied, 1);
  EXPECT_EQ(aquarium.counts[1], 2);  // told after the counts were applied
  Key('A');
  Key(plat::kKeyEscape);  // cancels: the change since the last tick is lost
  EXPECT_NE(Saved().find("Fish1=2"), std::string::npos);
  EXPECT_EQ(g_nFishCount[1], 2);
  EXPECT_EQ(aquarium.applied, 1);
  dlg.SendMessage(plat::kMsgClose);  // the close box saves
  EXPECT_NE(Saved().find("Fish1=3"), std::string::npos);
  EXPECT_EQ(g_nFishCount[1], 3);
  EXPECT_EQ(aquarium.applied, 2);
  EXPECT_EQ(aquarium.counts[1], 3);
}

TEST(ApplyFishCountsTest, CapsEachSpeciesAt50) {
  const int32_t counts[kSpeciesCount] = {0, 1, 50, 51, 80, -1, 3, 3, 3, 2147483647};
  ApplyFishCounts(counts);
  const int32_t expected[kSpeciesCount] = {0, 1, 50, 50, 50, -1, 3, 3, 3, 50};
  for (int i = 0; i < kSpeciesCount; ++i) EXPECT_EQ(g_nFishCount[i], expected[i]) << i;
}

// Without a platform folder the dialog opens on the counts the start took (the run's settings
// in memory); its saves reach the scene and the next opening, and nothing is written to the
// folder the program was started in.
TEST_F(FishSettingsDlgTest, WithoutAFolderWorksOnTheRunsOwnSettings) {
  settings_test::NoPlatformFolder none(home);
  ASSERT_FALSE(none.Cwd().empty());
  LoadSettings();
  ASSERT_TRUE(dlg.Create(nullptr));
  for (int i = 0; i < kSpeciesCount; ++i) EXPECT_EQ(dlg.m_nCount[i], g_nFishCount[i]) << i;
  Key('C');
  Click(350, 45);  // species 3
  Key('A');
  dlg.SaveCounts();
  const int expected[kSpeciesCount] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
  CFishSettingsDlg again;
  ASSERT_TRUE(again.Create(nullptr));
  for (int i = 0; i < kSpeciesCount; ++i) {
    EXPECT_EQ(g_nFishCount[i], expected[i]) << i;
    EXPECT_EQ(again.m_nCount[i], expected[i]) << i;
  }
  EXPECT_EQ(settings_test::ListFolder(none.Cwd()), "");
}

}  // namespace
