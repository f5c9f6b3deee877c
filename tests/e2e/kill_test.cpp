// The program killed outright, again and again, while a start or the Fish Settings dialog
// rewrites the settings file: whenever it dies, the file parses and holds every key and all
// of the user's own lines. Ended by SIGTERM, SIGINT or SIGHUP at any moment of its start, it
// also leaves no unpacked file behind, frees its lock, and ends by that signal.
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "fault_support.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const kAquariumKeys[] = {
    "Show Water",         "Show Light",        "Show Terra",   "FRONT GUDING",
    "FRONTCOLOR",         "FRONT MANJIANBIAN", "FRONT COLOR1", "FRONT COLOR2",
    "FRONT AUTOJIANBIAN", "CHECK LOCKFORE",    "LOCKFORE ROT", "BACK GUDING",
    "BACKCOLOR",          "BACK MANJIANBIAN",  "BACK COLOR1",  "BACK COLOR2",
    "BACK AUTOJIANBIAN",  "CHECK LOCKBACK",    "LOCKBACK ROT", "YINLIANG",
    "QIPAONUM",           "BACKGROUND",        "FOGNONGDU",    "LIGHTQIANGDU",
    "CHECK VIEWS",        "VIEWSLEFTRIGHT",    "VIEWSNEARFAR"};

// Every line is a section header, a key, a comment, blank or the user's junk line; no key
// stands twice in a section; every key of ours is there.
testing::AssertionResult ParsesWithEveryKey(const std::string& text) {
  std::map<std::string, std::multiset<std::string>> keys;
  std::string section;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t nl = text.find('\n', pos);
    if (nl == std::string::npos)
      return testing::AssertionFailure() << "torn last line: " << text.substr(pos);
    const std::string line = text.substr(pos, nl - pos);
    pos = nl + 1;
    if (line.empty() || line[0] == ';' || line == "a line of junk") continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
    } else if (line.find('=') != std::string::npos && !section.empty()) {
      keys[section].insert(line.substr(0, line.find('=')));
    } else {
      return testing::AssertionFailure() << "stray line \"" << line << "\" in:\n" << text;
    }
  }
  std::vector<std::pair<std::string, std::string>> wanted;
  for (const char* key : kAquariumKeys) wanted.emplace_back("Aquarium Settings", key);
  for (int j = 0; j < 10; ++j) wanted.emplace_back("Fish Number", "Fish" + std::to_string(j));
  for (const auto& [sec, key] : wanted) {
    const std::size_t n = keys[sec].count(key);
    if (n != 1)
      return testing::AssertionFailure() << key << " stands " << n << " times in:\n" << text;
  }
  return e2e::KeepsUserLines(text);
}

// Sets "Show Water" back to 1 the way another program would (a new file renamed into place),
// so that the next start has a forced key to rewrite.
bool ArmRewrite(const e2e::Session& s) {
  std::string text = e2e::ReadFile(s.SettingsPath());
  if (text.find("Show Water=1") != std::string::npos) return true;  // killed before its save
  const std::size_t at = text.find("Show Water=0");
  if (at == std::string::npos) return false;
  text[at + 11] = '1';
  const std::string temp = s.home() + "/armed.ini";
  return e2e::WriteFile(temp, text) && rename(temp.c_str(), s.SettingsPath().c_str()) == 0;
}

TEST(KillDuringSave, SettingsFileAlwaysParsesAndHoldsEveryKey) {
  e2e::Session s;
  ASSERT_TRUE(s.ok()) << s.error();
  ASSERT_EQ(mkdir(s.PlatformFolder().c_str(), 0700), 0);
  ASSERT_TRUE(e2e::WriteFile(s.SettingsPath(), e2e::UserSettings()));

  // One whole start first: it completes the file, and tells how long a start takes to save.
  const auto launched = Clock::now();
  pid_t pid = s.Launch();
  ASSERT_GT(pid, 0);
  const auto deadline = launched + e2e::kStartTimeout;
  while (e2e::ReadFile(s.SettingsPath()).find("Show Water=0") == std::string::npos &&
         Clock::now() < deadline) {
    std::this_thread::sleep_for(e2e::Ms{1});
  }
  const auto saveMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - launched).count();
  ASSERT_TRUE(e2e::RunsAndQuits(s, pid));
  ASSERT_TRUE(ParsesWithEveryKey(s.ReadSettingsFile()));

  // Kills spread around the moment the start saves; the seed keeps a failure repeatable.
  std::mt19937 random(20261218);
  std::uniform_int_distribution<int> moment(static_cast<int>(saveMs / 2),
                                            static_cast<int>(saveMs * 3 / 2) + 5);
  int rewritten = 0, before = 0;
  for (int round = 0; round < 100; ++round) {
    ASSERT_TRUE(ArmRewrite(s)) << "round " << round;
    pid = s.Launch();
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(e2e::Ms{moment(random)});
    kill(pid, SIGKILL);
    int status = -1;
    ASSERT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status));
    const std::string text = s.ReadSettingsFile();
    ASSERT_TRUE(ParsesWithEveryKey(text)) << "round " << round;
    (text.find("Show Water=0") != std::string::npos ? rewritten : before)++;
  }
  std::printf(
      "start saves after %lld ms; killed before the save %d times, after it %d times; "
      "%zu files in the folder\n",
      static_cast<long long>(saveMs), before, rewritten,
      e2e::FolderEntries(s.PlatformFolder()).size());
  // The next whole start saves again and clears away what killed saves left.
  ASSERT_TRUE(ArmRewrite(s));
  EXPECT_TRUE(e2e::RunsAndQuits(s, s.Launch()));
  EXPECT_TRUE(ParsesWithEveryKey(s.ReadSettingsFile()));
  EXPECT_EQ(e2e::FolderEntries(s.PlatformFolder()), std::vector<std::string>{"QuillfinScrSet.ini"});
}

// Sends `signal` and waits for the end; its status in *status and how long it took in *ms.
bool EndWith(e2e::Session& s, pid_t pid, int signal, int* status, long* ms) {
  const auto sent = Clock::now();
  kill(pid, signal);
  const bool ended = s.WaitForExit(pid, e2e::kExitTimeout, status);
  *ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count();
  return ended;
}

// When the backdrop picture is on disk during a whole start, in ms after the launch: the
// stops are spread over the whole start, with many of them while the pictures are unpacked.
bool TimeTheUnpacking(e2e::Session& s, long* from, long* to) {
  const std::string picture = s.PlatformFolder() + "/BackGround0.ad";
  const auto launched = Clock::now();
  const pid_t pid = s.Launch();
  if (pid <= 0) return false;
  const auto deadline = launched + e2e::kStartTimeout;
  struct stat st;
  while (stat(picture.c_str(), &st) != 0 && Clock::now() < deadline) {
  }
  *from = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - launched).count();
  while (stat(picture.c_str(), &st) == 0 && Clock::now() < deadline) {
  }
  *to = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - launched).count();
  return e2e::RunsAndQuits(s, pid);
}

TEST(EndOnSignal, AtAnyMomentOfTheStartLeavesNothingAndEndsByTheSignal) {
  e2e::Session s;
  ASSERT_TRUE(s.ok()) << s.error();
  ASSERT_EQ(mkdir(s.PlatformFolder().c_str(), 0700), 0);
  ASSERT_TRUE(e2e::WriteFile(s.SettingsPath(), e2e::UserSettings()));
  long unpackFrom = 0, unpackTo = 0;
  ASSERT_TRUE(TimeTheUnpacking(s, &unpackFrom, &unpackTo));
  ASSERT_TRUE(ParsesWithEveryKey(s.ReadSettingsFile()));

  std::mt19937 random(20270104);
  std::uniform_int_distribution<int> anyMoment(0, 600);
  std::uniform_int_distribution<int> whileUnpacking(static_cast<int>(unpackFrom / 2),
                                                    static_cast<int>(unpackTo) + 60);
  const int signals[] = {SIGTERM, SIGINT, SIGHUP};
  long longestMs = 0;
  for (int round = 0; round < 30; ++round) {
    const int signal = signals[round % 3];
    ASSERT_TRUE(ArmRewrite(s)) << "round " << round;
    const pid_t pid = s.Launch();
    ASSERT_GT(pid, 0);
    const int after = round % 2 ? whileUnpacking(random) : anyMoment(random);
    std::this_thread::sleep_for(e2e::Ms{after});
    int status = -1;
    long tookMs = 0;
    const std::string what = std::string(strsignal(signal)) + " after " + std::to_string(after) +
                             " ms (round " + std::to_string(round) + ")";
    ASSERT_TRUE(EndWith(s, pid, signal, &status, &tookMs)) << what;
    longestMs = std::max(longestMs, tookMs);
    EXPECT_EQ(status, 128 + signal) << what;
    ASSERT_EQ(e2e::FolderEntries(s.PlatformFolder()),
              std::vector<std::string>{"QuillfinScrSet.ini"})
        << what;
    ASSERT_TRUE(ParsesWithEveryKey(s.ReadSettingsFile())) << what;
  }
  std::printf(
      "pictures on disk from %ld to %ld ms after the launch; 30 stops, the longest "
      "took %ld ms\n",
      unpackFrom, unpackTo, longestMs);
  // The lock is free: the next start runs.
  EXPECT_TRUE(e2e::RunsAndQuits(s, s.Launch()));
}

constexpr const char* kDialogTitle = "Fish Settings - Free 3D Quillfin Screensaver 1.0";
constexpr std::uint32_t kMenuStrip = 0xDBD8D1;  // the menu's left strip as the screen shows it

// Right click at (400, 300), wait for the menu, choose its first item and wait for the
// dialog; then select species 3 in it.
bool OpenFishSettings(e2e::Session& s, e2e::WindowInfo* dialog) {
  if (!s.Click(400, 300, 3)) return false;
  const auto deadline = Clock::now() + e2e::Ms{15000};
  bool menu = false;
  while (!menu && Clock::now() < deadline) {
    const e2e::Image shot = s.Capture();
    menu = shot.ok() && shot.At(400 + 3, 300 + 2 + 46) == kMenuStrip;
  }
  return menu && s.Click(400 + 2 + 70, 300 + 2 + 24) &&
         s.WaitForWindow(kDialogTitle, e2e::Ms{15000}, dialog) &&
         s.Click(dialog->x + 350, dialog->y + 45);
}

// The dialog saves the counts every half second while they change: kill the program while
// keys keep changing them.
TEST(KillDuringSave, DialogSavesKilledMidwayLeaveAWholeFile) {
  e2e::Session s(1024, 768);
  ASSERT_TRUE(s.ok()) << s.error();
  ASSERT_EQ(mkdir(s.PlatformFolder().c_str(), 0700), 0);
  ASSERT_TRUE(e2e::WriteFile(s.SettingsPath(), e2e::UserSettings()));
  std::mt19937 random(1218);
  std::uniform_int_distribution<int> pause(0, 600), presses(1, 4);
  int changed = 0;
  for (int round = 0; round < 30; ++round) {
    const std::string before = s.ReadSettingsFile();
    const pid_t pid = s.Launch();
    ASSERT_TRUE(s.WaitForWindow(e2e::kTitle, e2e::kStartTimeout)) << "round " << round;
    e2e::WindowInfo dialog;
    ASSERT_TRUE(OpenFishSettings(s, &dialog)) << "round " << round;
    for (int k = presses(random); k > 0; --k) {
      ASSERT_TRUE(s.Key(k % 2 ? "a" : "d"));
      ASSERT_TRUE(s.Key("a"));
      std::this_thread::sleep_for(e2e::Ms{pause(random)});
    }
    kill(pid, SIGKILL);
    int status = -1;
    ASSERT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status));
    const std::string text = s.ReadSettingsFile();
    ASSERT_TRUE(ParsesWithEveryKey(text)) << "round " << round;
    changed += text != before;
  }
  std::printf("the dialog had saved before %d of 30 kills\n", changed);
  EXPECT_GT(changed, 0);
}

// Closing the dialog gives the keyboard back to the aquarium: Escape then ends it.
TEST(DialogFocus, EscapeEndsTheProgramAfterTheDialogCloses) {
  e2e::Session s(1024, 768);
  ASSERT_TRUE(s.ok()) << s.error();
  const pid_t pid = s.Launch();
  ASSERT_TRUE(s.WaitForWindow(e2e::kTitle, e2e::kStartTimeout));
  e2e::WindowInfo dialog;
  ASSERT_TRUE(OpenFishSettings(s, &dialog));
  ASSERT_TRUE(s.Key("Escape"));
  ASSERT_TRUE(s.WaitForNoWindow(kDialogTitle, e2e::kExitTimeout));
  EXPECT_TRUE(e2e::RunsAndQuits(s, pid));
}

}  // namespace
