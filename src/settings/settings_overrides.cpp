// The run's overrides and how each one maps onto the settings values.
#include "settings/settings_overrides.h"

#include "fish/population.h"
#include "settings/settings.h"

namespace {

// Each column shows 110 - QIPAONUM bubbles.
constexpr int kBubblesPerColumn = 110;

SettingsOverrides g_overrides;

}  // namespace

void SetSettingsOverrides(const SettingsOverrides& overrides) { g_overrides = overrides; }

void ApplySettingsOverrides() {
  if (g_overrides.fishTotal) {
    // Evenly: every species gets total / 10, and the first total % 10 species one more.
    const int total = *g_overrides.fishTotal;
    int32_t counts[kSpeciesCount];
    for (int j = 0; j < kSpeciesCount; ++j) {
      counts[j] = total / kSpeciesCount + (j < total % kSpeciesCount ? 1 : 0);
    }
    ApplyFishCounts(counts);
  }
  if (g_overrides.bubblesPerColumn) QIPAONUM = kBubblesPerColumn - *g_overrides.bubblesPerColumn;
  if (g_overrides.hideBackdrop) Show_Terra = 0;
  // LIGHTQIANGDU dims: the light is (100 - value) per cent.
  if (g_overrides.lightLevel) LIGHTQIANGDU = 100 - *g_overrides.lightLevel;
}
