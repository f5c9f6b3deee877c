// Which drawing a fish gets from its length on screen, and what --full-mesh makes of it.
#include "fish/fish_detail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(FishDetail, SmallFishGetTheReducedMeshLargeOnesTheFullAndTheSwitchKeepsAllWhole) {
  // Comparisons with NaN are false, so a NaN length gets the full mesh only if the reduced one is
  // chosen by a "less than" test that must succeed.
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // The pair 47.9 and 48.0 pins the boundary, with 48 itself already full. The switch overrides
  // length entirely, so 7.4 pixels gives the same result as 217.
  const struct {
    float pixels;
    bool fullMesh;
    FishDetail expected;
  } cases[] = {
      {0.0f, false, FishDetail::kReduced},        {7.4f, false, FishDetail::kReduced},
      {33.0f, false, FishDetail::kReduced},       {47.9f, false, FishDetail::kReduced},
      {48.0f, false, FishDetail::kFull},          {54.0f, false, FishDetail::kFull},
      {217.0f, false, FishDetail::kFull},         {kInf, false, FishDetail::kFull},
      {kNaN, false, FishDetail::kFull},           {7.4f, true, FishDetail::kFullBothSides},
      {217.0f, true, FishDetail::kFullBothSides},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseFishDetail(c.pixels, c.fullMesh), c.expected)
        << c.pixels << " pixels, full mesh " << c.fullMesh;
  }
}

}  // namespace
