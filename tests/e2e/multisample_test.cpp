// Multisampling as a user can check it: the X visual of the program's window (xwininfo) and
// that visual's samples in glxinfo's table, and the help text's edges on the screen. On Xvfb the
// renderer is llvmpipe, so the default is none; --msaa and QUILLFIN_MSAA ask for them, the option
// winning, and a bad variable is named on standard error and left aside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "fault_support.h"
#include "harness.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

// The samples a pixel of the window's GLX visual, from the GLX Visuals table of glxinfo (the
// "ms ns" column); -1 when it cannot be told.
int WindowSamples(e2e::Session& s, unsigned long window) {
  std::string info;
  if (!s.RunTool({"xwininfo", "-id", std::to_string(window)}, &info)) return -1;
  const std::size_t at = info.find("Visual: ");
  if (at == std::string::npos) return -1;
  std::istringstream visualField(info.substr(at + 8));
  std::string visualText;
  visualField >> visualText;  // "0x3a7"
  const unsigned long visual = std::stoul(visualText, nullptr, 16);
  std::string table;
  if (!s.RunTool({"glxinfo"}, &table)) return -1;
  std::istringstream lines(table);
  std::string line;
  bool inVisuals = false;
  while (std::getline(lines, line)) {
    if (line.find("GLX Visuals") != std::string::npos) inVisuals = true;
    if (line.find("GLXFBConfigs") != std::string::npos) break;
    if (!inVisuals) continue;
    std::istringstream row(line);
    std::vector<std::string> fields;
    for (std::string f; row >> f;) fields.push_back(f);
    // Visual id ("0x03a7"), depth, class, ..., colour and accumulation buffers, then the
    // multisample columns "ns b", then "sw" and "cav": 26 fields.
    if (fields.size() == 26 && fields[0].rfind("0x", 0) == 0 &&
        std::stoul(fields[0], nullptr, 16) == visual) {
      return std::stoi(fields[22]);
    }
  }
  return -1;
}

// Of the help text's pixels on black, the share with a level between black and the text's own:
// the edge pixels a smoothed edge blends, which a single sample a pixel never gives.
double BlendedShare(const e2e::Image& image) {
  auto level = [&](int x, int y) {
    const std::uint32_t c = image.At(x, y);
    return static_cast<int>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF));
  };
  int brightest = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) brightest = std::max(brightest, level(x, y));
  }
  long lit = 0, blended = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const int l = level(x, y);
      if (l == 0) continue;
      ++lit;
      if (l < brightest * 9 / 10) ++blended;
    }
  }
  return lit == 0 ? -1 : static_cast<double>(blended) / lit;
}

TEST(Multisampling, TheWindowsVisualAndTheEdgesFollowTheOptionAndTheVariable) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* env;  // QUILLFIN_MSAA, or null for unset
    int samples;
    const char* stderrNames;  // a line the program's standard error must hold, or null
  };
  const Case cases[] = {
      {"the default on llvmpipe", {}, nullptr, 0, nullptr},
      {"--msaa 4", {"--msaa", "4"}, nullptr, 4, nullptr},
      {"QUILLFIN_MSAA=4", {}, "4", 4, nullptr},
      {"--msaa 0 over QUILLFIN_MSAA=4", {"--msaa", "0"}, "4", 0, nullptr},
      {"--msaa 4 over QUILLFIN_MSAA=0", {"--msaa", "4"}, "0", 4, nullptr},
      {"a bad QUILLFIN_MSAA",
       {},
       "lots",
       0,
       "quillfin: QUILLFIN_MSAA: \"lots\" is not one of 0, 2, 4, 8 or 16; ignored"},
  };
  for (const Case& c : cases) {
    e2e::Session s(kWidth, kHeight);
    ASSERT_TRUE(s.ok()) << s.error();
    if (c.env) s.SetEnv("QUILLFIN_MSAA", c.env);
    std::vector<std::string> args = {"--fish", "0", "--bubbles", "0", "--no-backdrop"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The log of the test's runs, one after another: this run's lines come after these.
    const std::size_t logBefore = e2e::ReadFile(s.ProgramLogPath()).size();
    const pid_t pid = s.Launch({}, args);
    e2e::WindowInfo w;
    ASSERT_TRUE(s.WaitForWindow(e2e::kTitle, e2e::kStartTimeout, &w)) << c.what;
    // Past the first frame's fog, well within the help text's 3 s.
    ASSERT_GE(s.CountRepaints(w.id, 5, e2e::Ms{20000}), 5) << c.what;
    const e2e::Image help = s.Capture();
    s.Screenshot(c.what);
    const int samples = WindowSamples(s, w.id);
    const double blended = BlendedShare(help);
    std::printf("%s: %d samples, %.1f%% of the help text's pixels blended\n", c.what, samples,
                100 * blended);
    EXPECT_EQ(samples, c.samples) << c.what;
    if (c.samples > 0) {
      EXPECT_GT(blended, 0.10) << c.what;
    } else {
      EXPECT_GE(blended, 0) << c.what << ": no help text";
      EXPECT_LT(blended, 0.02) << c.what;
    }
    EXPECT_TRUE(s.Key("Escape"));
    int status = -1;
    EXPECT_TRUE(s.WaitForExit(pid, e2e::kExitTimeout, &status)) << c.what;
    EXPECT_EQ(status, 0) << c.what;
    const std::string log = e2e::ReadFile(s.ProgramLogPath()).substr(logBefore);
    if (c.stderrNames) {
      EXPECT_NE(log.find(c.stderrNames), std::string::npos) << c.what << ":\n" << log;
    } else {
      EXPECT_EQ(log.find("QUILLFIN_MSAA"), std::string::npos) << c.what << ":\n" << log;
      EXPECT_EQ(log.find("--msaa"), std::string::npos) << c.what << ":\n" << log;
    }
  }
}

// A display without 16-sample visuals (Xvfb has 4) gives fewer: the program starts all the same
// and says what it got.
TEST(Multisampling, MoreSamplesThanTheDisplayHasFallBackAndAreNamed) {
  e2e::Session s(kWidth, kHeight);
  ASSERT_TRUE(s.ok()) << s.error();
  const pid_t pid = s.Launch({}, {"--msaa", "16"});
  e2e::WindowInfo w;
  ASSERT_TRUE(s.WaitForWindow(e2e::kTitle, e2e::kStartTimeout, &w));
  const int samples = WindowSamples(s, w.id);
  std::printf("--msaa 16: %d samples\n", samples);
  EXPECT_GT(samples, 0);
  EXPECT_LE(samples, 16);
  EXPECT_TRUE(e2e::RunsAndQuits(s, pid));
  if (samples != 16) {
    const std::string line =
        "quillfin: --msaa 16: the display gives " + std::to_string(samples) + " samples a pixel";
    const std::string log = e2e::ReadFile(s.ProgramLogPath());
    EXPECT_NE(log.find(line), std::string::npos) << log;
  }
}

}  // namespace
