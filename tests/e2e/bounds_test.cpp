// Settings far outside what the program writes itself: a megabyte on one line, fish counts at
// and past the ends of a 32-bit integer. The start stays quick, memory stays bounded, and the
// file keeps what the user put there.
#include <chrono>

#include "fault_support.h"

namespace {

using Clock = std::chrono::steady_clock;

long StatusKb(pid_t pid, const char* field) {
  std::istringstream in(e2e::ReadFile("/proc/" + std::to_string(pid) + "/status"));
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(in, line)) {
    if (line.compare(0, prefix.size(), prefix) == 0) return std::atol(line.c_str() + prefix.size());
  }
  return -1;
}

struct StartFigures {
  long long firstFrameMs = -1;
  long peakKb = -1;
};

// Starts the program on the settings text, waits for its first frame, then for a few more,
// and leaves with Escape.
StartFigures StartOn(const std::string& settings, std::string* after) {
  e2e::Session s;
  StartFigures figures;
  EXPECT_TRUE(s.ok()) << s.error();
  EXPECT_EQ(mkdir(s.PlatformFolder().c_str(), 0700), 0);
  EXPECT_TRUE(e2e::WriteFile(s.SettingsPath(), settings));
  const auto launched = Clock::now();
  const pid_t pid = s.Launch();
  e2e::WindowInfo w;
  if (!s.WaitForWindow(e2e::kTitle, e2e::kStartTimeout, &w)) {
    ADD_FAILURE() << "no window";
    return figures;
  }
  if (s.CountRepaints(w.id, 1, e2e::kStartTimeout) < 1) {
    ADD_FAILURE() << "no frame";
    return figures;
  }
  figures.firstFrameMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - launched).count();
  EXPECT_GE(s.CountRepaints(w.id, 20, e2e::Ms{20000}), 20);
  figures.peakKb = StatusKb(pid, "VmHWM");
  EXPECT_TRUE(s.Key("Escape"));
  int status = -1;
  EXPECT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status));
  EXPECT_EQ(status, 0);
  *after = s.ReadSettingsFile();
  return figures;
}

TEST(Bounds, HugeLinesAndCountsStartQuicklyInBoundedMemory) {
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
  std::string after;
  const StartFigures plain = StartOn(e2e::UserSettings(), &after);
  std::printf("plain settings: first frame after %lld ms, peak %ld kB\n", plain.firstFrameMs,
              plain.peakKb);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's lines come first, so its keys win over the user's.
    const std::string settings = "[Bounds]\n" + c.lines + "\n" + e2e::UserSettings();
    const StartFigures f = StartOn(settings, &after);
    std::printf("%s: first frame after %lld ms, peak %ld kB\n", c.name, f.firstFrameMs, f.peakKb);
    // Generous: the point is that nothing grows with the input, not the exact figure.
    EXPECT_LT(f.peakKb, plain.peakKb + 64 * 1024);
    // What the user wrote stays, however odd.
    EXPECT_NE(after.find(c.kept), std::string::npos);
  }
}

// The play list and the picture list bound their counts themselves; this checks the start
// with counts near the top of a 32-bit integer and only two real entries (no pictures, so no
// error box holds the start up).
TEST(Bounds, HugeListCountsStartQuicklyInBoundedMemory) {
  std::string after;
  const StartFigures plain = StartOn(e2e::UserSettings(), &after);
  const StartFigures f =
      StartOn(e2e::UserSettings() +
                  "\n[Custom Settings]\nOwnMusic=1\nMusicSum=2147483647\n"
                  "MusicList0=/nonexistent/a.mp3\nMusicList1=/nonexistent/b.wav\n"
                  "\n[Custom Images]\nImageSum=2147483647\n",
              &after);
  std::printf("huge list counts: first frame after %lld ms, peak %ld kB (plain %lld ms, %ld kB)\n",
              f.firstFrameMs, f.peakKb, plain.firstFrameMs, plain.peakKb);
  EXPECT_LT(f.peakKb, plain.peakKb + 64 * 1024);
  EXPECT_NE(after.find("MusicSum=2147483647"), std::string::npos);
}

}  // namespace
