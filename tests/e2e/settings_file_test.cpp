// The settings file as a user meets it: the first start writes every default, a start on a
// file with wrong values repairs what it must and keeps the rest, and a file of binary junk
// does not stop the aquarium.
#include <gtest/gtest.h>

#include <string>

#include "fault_support.h"
#include "harness.h"

namespace {

using e2e::Ms;

const char* const kTitle = "QuillfinScr";

// Starts the program, waits for its window and its frames, then ends it with Escape.
void StartAndQuit(e2e::Session& s) {
  const pid_t pid = s.Launch();
  ASSERT_GT(pid, 0);
  e2e::WindowInfo w;
  ASSERT_TRUE(s.WaitForWindow(kTitle, e2e::kStartTimeout, &w));
  EXPECT_GE(s.CountRepaints(w.id, 10, Ms{20000}), 10);
  ASSERT_TRUE(s.Key("Escape"));
  int status = -1;
  ASSERT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status));
  EXPECT_EQ(status, 0);
}

TEST(SettingsFile, FirstStartWritesEveryDefault) {
  e2e::Session s(1024, 768);
  ASSERT_TRUE(s.ok()) << s.error();
  StartAndQuit(s);
  const std::string text = s.ReadSettingsFile();
  const std::string defaults =
      "[Aquarium Settings]\n"
      "Show Water=0\nShow Light=0\nShow Terra=1\nFRONT GUDING=1\nFRONTCOLOR=16777215\n"
      "FRONT MANJIANBIAN=0\nFRONT COLOR1=16777215\nFRONT COLOR2=16777215\n"
      "FRONT AUTOJIANBIAN=0\nCHECK LOCKFORE=0\nLOCKFORE ROT=0\nBACK GUDING=1\nBACKCOLOR=0\n"
      "BACK MANJIANBIAN=0\nBACK COLOR1=65280\nBACK COLOR2=0\nBACK AUTOJIANBIAN=0\n"
      "CHECK LOCKBACK=0\nLOCKBACK ROT=0\nYINLIANG=32767.5\nQIPAONUM=100\nBACKGROUND=0\n"
      "FOGNONGDU=25\nLIGHTQIANGDU=0\nCHECK VIEWS=1\nVIEWSLEFTRIGHT=0\nVIEWSNEARFAR=0\n";
  ASSERT_EQ(text.compare(0, defaults.size(), defaults), 0) << text;
  // Then "Fish Number" with a count of 1 to 3 for each of the ten species, in order.
  std::string rest = text.substr(defaults.size());
  while (!rest.empty() && rest[0] == '\n') rest.erase(0, 1);
  std::string expected = "[Fish Number]\n";
  for (int j = 0; j < 10; ++j) {
    const std::string key = "Fish" + std::to_string(j) + "=";
    const std::size_t at = expected.size();
    ASSERT_EQ(rest.compare(at, key.size(), key), 0) << text;
    const char count = rest.size() > at + key.size() ? rest[at + key.size()] : '?';
    EXPECT_TRUE(count >= '1' && count <= '3') << key << count;
    expected += key + count + "\n";
  }
  EXPECT_EQ(rest, expected);
}

TEST(SettingsFile, WrongValuesAreRepairedAndTheRestIsKept) {
  e2e::Session s(1024, 768);
  ASSERT_TRUE(s.ok()) << s.error();
  ASSERT_TRUE(s.RunTool({"mkdir", "-p", s.PlatformFolder()}));
  ASSERT_TRUE(e2e::WriteFile(s.SettingsPath(),
                             "; my aquarium\n"
                             "[Aquarium Settings]\n"
                             "Show Water=1\nBACKCOLOR=255\nFOGNONGDU=30\nLIGHTQIANGDU=-1\n"
                             "QIPAONUM=50\nMy Own Key=keep me\n"
                             "[Fish Number]\nFish0=80\nFish1=-3\n"
                             "[Custom Settings]\nOwnMusic=0\n"));
  StartAndQuit(s);
  // Each value the start did not take as written is named on standard error.
  const std::string log = e2e::ReadFile(s.ProgramLogPath());
  for (const char* said : {
           "quillfin: QuillfinScrSet.ini: Show Water=1 is not used; always 0\n",
           "quillfin: QuillfinScrSet.ini: BACKCOLOR=255 is not used; always 0\n",
           "quillfin: QuillfinScrSet.ini: FOGNONGDU=30 is out of range 0..25; using 25\n",
           "quillfin: QuillfinScrSet.ini: LIGHTQIANGDU=-1 is out of range 0..100; using 0\n",
           "quillfin: QuillfinScrSet.ini: Fish0=80 is more than 50; using 50\n",
           "quillfin: QuillfinScrSet.ini: Fish1=-3 is below 0; using 0\n",
       }) {
    EXPECT_NE(log.find(said), std::string::npos) << "missing " << said << " in\n" << log;
  }
  EXPECT_EQ(log.find("QIPAONUM"), std::string::npos) << log;
  const std::string text = s.ReadSettingsFile();
  for (const char* line :
       {"; my aquarium\n", "Show Water=0\n", "BACKCOLOR=0\n", "FOGNONGDU=25\n", "LIGHTQIANGDU=0\n",
        "QIPAONUM=50\n", "My Own Key=keep me\n", "Fish0=80\n", "Fish1=-3\n",
        "[Custom Settings]\nOwnMusic=0\n", "VIEWSNEARFAR=0\n", "Fish9="}) {
    EXPECT_NE(text.find(line), std::string::npos) << "missing " << line << " in\n" << text;
  }
}

TEST(SettingsFile, BinaryJunkDoesNotStopTheAquarium) {
  e2e::Session s(1024, 768);
  ASSERT_TRUE(s.ok()) << s.error();
  ASSERT_TRUE(s.RunTool({"mkdir", "-p", s.PlatformFolder()}));
  std::string junk;
  unsigned state = 12345;
  for (int i = 0; i < 64 * 1024; ++i) {
    state = state * 1103515245u + 12345u;
    junk.push_back(static_cast<char>(state >> 16));
  }
  ASSERT_TRUE(e2e::WriteFile(s.SettingsPath(), junk));
  StartAndQuit(s);
  // Whatever the junk held stays, and the keys the program needs are there after it.
  const std::string text = s.ReadSettingsFile();
  EXPECT_GE(text.size(), junk.size());
  EXPECT_NE(text.find("LIGHTQIANGDU="), std::string::npos);
}

}  // namespace
