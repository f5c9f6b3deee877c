// CSaverWake: the pointer's first position is where the hand rests, and only a move more than
// kWakeDistance pixels from there (straight or slanting, any way) wakes; the rest never moves.
#include "app/saver_wake.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SaverWake, OnlyAMoveBeyondTheDistanceFromTheFirstPositionWakes) {
  struct Case {
    const char* what;
    std::vector<plat::Point> seen;  // after the first, which is never a wake
    bool wakes;                     // at the last one
  };
  const Case cases[] = {
      {"the first position alone", {{500, 400}}, false},
      {"still", {{500, 400}, {500, 400}}, false},
      {"3 px", {{500, 400}, {503, 400}}, false},
      {"10 px exactly", {{500, 400}, {500, 410}}, false},
      {"11 px", {{500, 400}, {489, 400}}, true},
      {"7 and 7 px slanting (9.9)", {{500, 400}, {507, 393}}, false},
      {"8 and 8 px slanting (11.3)", {{500, 400}, {492, 408}}, true},
      {"shaking about the first, not a walk away",
       {{500, 400}, {508, 400}, {492, 400}, {500, 408}, {500, 392}, {506, 406}},
       false},
      {"far from the origin on another display", {{2000, 10}, {1900, 10}}, true},
  };
  for (const Case& c : cases) {
    CSaverWake wake;
    EXPECT_FALSE(wake.PointerAt(c.seen.front())) << c.what;
    bool woke = false;
    for (std::size_t i = 1; i < c.seen.size(); ++i) {
      woke = wake.PointerAt(c.seen[i]);
      if (i + 1 < c.seen.size()) {
        EXPECT_FALSE(woke) << c.what << " woke early at " << i;
      }
    }
    EXPECT_EQ(woke, c.wakes) << c.what;
  }
}

}  // namespace
