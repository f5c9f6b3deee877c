// The run's overrides: LoadSettings takes them in memory, over whatever the file holds, and
// leaves the file exactly as it would have left it without them.
#include "settings/settings_overrides.h"

#include <gtest/gtest.h>

#include <string>

#include "fish/population.h"
#include "settings/settings.h"
#include "settings_test_support.h"

namespace {

using settings_test::ReadWholeFile;
using settings_test::WriteWholeFile;

const char kFile[] =
    "[Aquarium Settings]\nQIPAONUM=60\nLIGHTQIANGDU=10\n"
    "[Fish Number]\nFish0=2\nFish1=2\nFish2=2\nFish3=2\nFish4=2\nFish5=2\nFish6=2\nFish7=2\n"
    "Fish8=2\nFish9=2\n";

class Overrides : public ::testing::Test {
 protected:
  void SetUp() override { WriteWholeFile(path_, kFile); }
  void TearDown() override { SetSettingsOverrides(SettingsOverrides{}); }

  // The file a load without overrides makes of the same start.
  std::string FileWithoutOverrides() {
    WriteWholeFile(path_, kFile);
    SetSettingsOverrides(SettingsOverrides{});
    LoadSettings();
    return ReadWholeFile(path_);
  }

  TempHome home_;
  std::string path_ = home_.SettingsPath();
};

TEST_F(Overrides, ReplaceTheValuesInMemoryOnly) {
  SettingsOverrides o;
  o.fishTotal = 23;
  o.bubblesPerColumn = 110;
  o.hideBackdrop = true;
  o.lightLevel = 25;
  SetSettingsOverrides(o);
  LoadSettings();
  // 23 fish: three for each of the first three species, two for the other seven.
  const int expected[kSpeciesCount] = {3, 3, 3, 2, 2, 2, 2, 2, 2, 2};
  for (int j = 0; j < kSpeciesCount; ++j) EXPECT_EQ(g_nFishCount[j], expected[j]) << j;
  EXPECT_EQ(ComputeSpeciesRanges(g_nFishCount).total, 23);
  EXPECT_EQ(QIPAONUM, 0);       // 110 - QIPAONUM bubbles a column
  EXPECT_EQ(Show_Terra, 0);     // the frame draws the sheet only when this is set
  EXPECT_EQ(LIGHTQIANGDU, 75);  // the light is 100 - LIGHTQIANGDU per cent
  const std::string file = ReadWholeFile(path_);
  EXPECT_NE(file.find("QIPAONUM=60\n"), std::string::npos) << file;
  EXPECT_NE(file.find("LIGHTQIANGDU=10\n"), std::string::npos) << file;
  EXPECT_NE(file.find("Show Terra=1\n"), std::string::npos) << file;
  EXPECT_NE(file.find("Fish0=2\n"), std::string::npos) << file;
  EXPECT_EQ(file, FileWithoutOverrides());
}

TEST_F(Overrides, EdgesOfEachRange) {
  struct Case {
    int fish, bubbles, light;
    int firstCount, lastCount, qipaonum, lightqiangdu;
  };
  for (const Case& c : {Case{0, 0, 0, 0, 0, 110, 100}, Case{50, 110, 100, 5, 5, 0, 0},
                        Case{9, 1, 1, 1, 0, 109, 99}}) {
    SettingsOverrides o;
    o.fishTotal = c.fish;
    o.bubblesPerColumn = c.bubbles;
    o.lightLevel = c.light;
    SetSettingsOverrides(o);
    LoadSettings();
    EXPECT_EQ(g_nFishCount[0], c.firstCount) << c.fish;
    EXPECT_EQ(g_nFishCount[kSpeciesCount - 1], c.lastCount) << c.fish;
    EXPECT_EQ(ComputeSpeciesRanges(g_nFishCount).total, c.fish);
    EXPECT_EQ(QIPAONUM, c.qipaonum);
    EXPECT_EQ(LIGHTQIANGDU, c.lightqiangdu);
  }
}

TEST_F(Overrides, NoneLeaveTheFilesValues) {
  LoadSettings();
  EXPECT_EQ(QIPAONUM, 60);
  EXPECT_EQ(LIGHTQIANGDU, 10);
  EXPECT_EQ(Show_Terra, 1);
  for (int j = 0; j < kSpeciesCount; ++j) EXPECT_EQ(g_nFishCount[j], 2) << j;
}

}  // namespace
