// Settings far outside what the program writes itself: a megabyte on one line, fish counts at
// and past the ends of a 32-bit integer, list counts near the top of one. The program comes up,
// its memory stays bounded, and the file keeps what the user put there. How long such a start
// takes is measured by bench/settings_bench.cpp and bench/play_list_bench.cpp.
#include <chrono>
#include <thread>

#include "fault_support.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kScreenWidth = 1920;  // the session's default screen

long StatusKb(pid_t pid, const char* field) {
  std::istringstream in(e2e::ReadFile("/proc/" + std::to_string(pid) + "/status"));
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(in, line)) {
    if (line.compare(0, prefix.size(), prefix) == 0) return std::atol(line.c_str() + prefix.size());
  }
  return -1;
}

// Answers the start-up message boxes one at a time with Return, each once, until the window
// covers the screen. The number of boxes answered, or -1 when a box or the window is late.
int AnswerBoxesUntilTheWindow(e2e::Session& s, e2e::WindowInfo* window) {
  int boxes = 0;
  unsigned long answered = 0;
  auto deadline = Clock::now() + e2e::kStartTimeout;
  while (Clock::now() < deadline) {
    for (const e2e::WindowInfo& w : s.FindWindows(e2e::kTitle)) {
      if (w.width >= kScreenWidth / 2) {
        *window = w;
        return boxes;
      }
      if (w.id != answered && s.Key("Return")) {
        answered = w.id;
        ++boxes;
        deadline = Clock::now() + e2e::kStartTimeout;
      }
    }
    std::this_thread::sleep_for(e2e::Ms{50});
  }
  return -1;
}

struct Start {
  long peakKb = -1;      // the program's peak resident memory
  int boxes = -1;        // message boxes answered before the window came
  std::string settings;  // the settings file afterwards
  std::string output;    // what the program wrote to standard output and error
};

// Starts the program on the settings text, answers its start-up boxes, waits for a few frames
// and leaves with Escape.
Start StartOn(const std::string& settings) {
  e2e::Session s;
  Start start;
  EXPECT_TRUE(s.ok()) << s.error();
  EXPECT_EQ(mkdir(s.PlatformFolder().c_str(), 0700), 0);
  EXPECT_TRUE(e2e::WriteFile(s.SettingsPath(), settings));
  const std::size_t logged = e2e::ReadFile(s.ProgramLogPath()).size();
  const pid_t pid = s.Launch();
  e2e::WindowInfo w;
  start.boxes = AnswerBoxesUntilTheWindow(s, &w);
  if (start.boxes < 0) {
    ADD_FAILURE() << "no window";
    return start;
  }
  EXPECT_GE(s.CountRepaints(w.id, 20, e2e::Ms{20000}), 20);
  start.peakKb = StatusKb(pid, "VmHWM");
  EXPECT_TRUE(s.Key("Escape"));
  int status = -1;
  EXPECT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status));
  EXPECT_EQ(status, 0);
  start.settings = s.ReadSettingsFile();
  start.output = e2e::ReadFile(s.ProgramLogPath()).substr(logged);
  return start;
}

TEST(Bounds, HugeLinesAndCountsKeepMemoryBoundedAndTheUsersText) {
  const std::string megabyte(1 << 20, '7');
  struct Case {
    const char* name;
    std::string lines;  // added to the user's settings, in their own section
    std::string kept;   // what of them the file still holds afterwards
  };
  const Case cases[] = {
      {"a 1 MB value", "Huge=" + megabyte + "\n", "Huge=" + megabyte + "\n"},
      {"a 1 MB line without '='", megabyte + "\n", megabyte + "\n"},
      // A light level out of its range is put right; other numbers are kept as written.
      {"a 1 MB number in a key of ours",
       "[Aquarium Settings]\nQIPAONUM=" + megabyte + "\nLIGHTQIANGDU=-" + megabyte + "\n",
       "[Aquarium Settings]\nQIPAONUM=" + megabyte + "\nLIGHTQIANGDU=0\n"},
      {"fish counts at and past the 32-bit ends",
       "[Fish Number]\nFish0=2147483648\nFish1=-2147483648\nFish2=2147483647\n"
       "Fish3=-2147483649\nFish4=99999999999999999999\nFish5=-1\n",
       "[Fish Number]\nFish0=2147483648\nFish1=-2147483648\nFish2=2147483647\n"
       "Fish3=-2147483649\nFish4=99999999999999999999\nFish5=-1\n"},
  };
  const Start plain = StartOn(e2e::UserSettings());
  EXPECT_EQ(plain.boxes, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's lines come first, so its keys win over the user's.
    const Start start = StartOn("[Bounds]\n" + c.lines + "\n" + e2e::UserSettings());
    EXPECT_EQ(start.boxes, 0);
    // Generous: the point is that nothing grows with the input, not the exact figure.
    EXPECT_LT(start.peakKb, plain.peakKb + 64 * 1024);
    // What the user wrote stays, however odd.
    EXPECT_NE(start.settings.find(c.kept), std::string::npos);
  }
}

// The play list and the picture list bound their counts themselves; this checks the start with
// counts near the top of a 32-bit integer and only two real entries. Every index below the
// bound is an entry, so the picture list has ten thousand empty names to report: ten in boxes
// that hold the start until they are answered, the rest on standard error.
TEST(Bounds, HugeListCountsKeepMemoryBoundedAndShowTenBoxes) {
  const Start plain = StartOn(e2e::UserSettings());
  const Start start = StartOn(e2e::UserSettings() +
                              "\n[Custom Settings]\nOwnMusic=1\nMusicSum=2147483647\n"
                              "MusicList0=/nonexistent/a.mp3\nMusicList1=/nonexistent/b.wav\n"
                              "\n[Custom Images]\nImageSum=2147483647\n");
  EXPECT_LT(start.peakKb, plain.peakKb + 64 * 1024);
  EXPECT_NE(start.settings.find("MusicSum=2147483647"), std::string::npos);
  EXPECT_EQ(start.boxes, 10);
  std::size_t written = 0;
  for (std::size_t at = start.output.find("quillfin: ()image loading error.\n");
       at != std::string::npos;
       at = start.output.find("quillfin: ()image loading error.\n", at + 1))
    ++written;
  EXPECT_EQ(written, 10000u - 10u);
}

}  // namespace
