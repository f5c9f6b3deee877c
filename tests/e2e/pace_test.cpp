// The 64 Hz pace as a person sees it: the help text goes after its 200 steps, about 3 s, and a
// fish swims as many pixels a second, whether the aquarium draws 64 frames a second or 8.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "QuillfinScr";

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Nothing but black: no fish, no bubbles, no backdrop; only the help text is drawn.
const std::vector<std::string> kHelpTextOnly = {"--fish", "0", "--bubbles", "0", "--no-backdrop"};

// A pixel that is not (nearly) black.
bool Lit(std::uint32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > 48; }

struct Centre {
  bool found = false;
  double x = 0, y = 0;
};

Centre LitCentre(const e2e::Image& image) {
  Centre c;
  long long n = 0, sx = 0, sy = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!Lit(image.At(x, y))) continue;
      ++n;
      sx += x;
      sy += y;
    }
  }
  if (n == 0) return c;
  c.found = true;
  c.x = static_cast<double>(sx) / n;
  c.y = static_cast<double>(sy) / n;
  return c;
}

// Starts the program with `args` and waits for its window's first frames; the time of the
// first frame seen, or nothing (with a failure) when there was none.
bool Start(e2e::Session& s, const std::vector<std::string>& args, Clock::time_point* firstFrame) {
  if (!s.ok()) {
    ADD_FAILURE() << s.error();
    return false;
  }
  s.Launch({}, args);
  e2e::WindowInfo w;
  if (!s.WaitForWindow(kTitle, e2e::kStartTimeout, &w)) {
    ADD_FAILURE() << "no window";
    return false;
  }
  // The first frame may have been drawn before the watch began; then this is the next one.
  if (s.CountRepaints(w.id, 1, e2e::Ms{20000}) < 1) {
    ADD_FAILURE() << "no frame";
    return false;
  }
  *firstFrame = Clock::now();
  return true;
}

// Seconds from the first frame until the help text is gone from the screen; -1 when it stayed.
double HelpTextSeconds(const std::vector<std::string>& rate) {
  e2e::Session s(320, 240);
  std::vector<std::string> args = kHelpTextOnly;
  args.insert(args.end(), rate.begin(), rate.end());
  Clock::time_point start;
  if (!Start(s, args, &start)) return -1;
  bool seen = false;
  while (SecondsSince(start) < 40) {
    const e2e::Image image = s.Capture();
    if (!image.ok()) continue;
    const bool shown = LitCentre(image).found;
    if (shown) seen = true;
    if (seen && !shown) return SecondsSince(start);
  }
  EXPECT_TRUE(seen) << "the help text never showed";
  return -1;
}

// One fish on black after the help text has gone: the length of its path while it is in view,
// in pixels a second, from the centres of its pixels in screenshots a quarter of a second apart.
// The fish swims out of view and back (its path is the same every run: the random numbers are
// never seeded), so only spans with the fish in view at both ends count.
double FishPixelsPerSecond(const std::vector<std::string>& rate) {
  e2e::Session s(1024, 768);
  std::vector<std::string> args = {"--fish", "1", "--bubbles", "0", "--no-backdrop"};
  args.insert(args.end(), rate.begin(), rate.end());
  Clock::time_point start;
  if (!Start(s, args, &start)) return -1;
  while (SecondsSince(start) < 3.5) s.Capture();  // the help text's 3.1 s
  double path = 0, seconds = 0, previousAt = -1;
  Centre previous;
  while (SecondsSince(start) < 14) {
    const double before = SecondsSince(start);
    const e2e::Image image = s.Capture();
    const double at = (before + SecondsSince(start)) / 2;
    if (previousAt >= 0 && at - previousAt < 0.25) continue;
    const Centre c = LitCentre(image);
    if (c.found && previous.found) {
      path += std::hypot(c.x - previous.x, c.y - previous.y);
      seconds += at - previousAt;
    }
    previous = c;
    previousAt = at;
  }
  if (seconds < 2) {
    ADD_FAILURE() << "the fish was in view for " << seconds << " s only";
    return -1;
  }
  return path / seconds;
}

struct Rate {
  const char* name;
  std::vector<std::string> args;
};

// --max-fps 8 draws a frame every eighth tick, as a slow renderer draws one every few: each
// frame makes up the ticks since the last, so the pace is the same as at 64 frames a second.
TEST(Pace, TheHelpTextGoesAfterAboutThreeSecondsAtAnyFrameRate) {
  for (const Rate& r : {Rate{"64 fps", {}}, Rate{"--max-fps 8", {"--max-fps", "8"}},
                        Rate{"--max-fps 20", {"--max-fps", "20"}}}) {
    const double seconds = HelpTextSeconds(r.args);
    std::printf("%s: help text gone after %.2f s\n", r.name, seconds);
    // 200 steps are 3.125 s; one step a frame would take 25 s at 8 frames a second.
    EXPECT_GT(seconds, 2.5) << r.name;
    EXPECT_LT(seconds, 5.5) << r.name;
  }
}

TEST(Pace, AFishSwimsAsFastAtEightFramesASecond) {
  const double full = FishPixelsPerSecond({});
  const double capped = FishPixelsPerSecond({"--max-fps", "8"});
  std::printf("fish: %.1f px/s at 64 fps, %.1f px/s at --max-fps 8\n", full, capped);
  ASSERT_GT(full, 5) << "the fish hardly moved";
  EXPECT_GT(capped, full * 0.7);
  EXPECT_LT(capped, full * 1.4);
}

}  // namespace
