// Values given for one run (on the command line) that replace the settings file's in memory
// once it is loaded; the file itself never sees them.
#pragma once
#include <optional>

struct SettingsOverrides {
  std::optional<int> fishTotal;         // 0..50 fish, spread evenly over the ten species
  std::optional<int> bubblesPerColumn;  // 0..110 bubbles in each of the three columns
  bool hideBackdrop = false;            // no backdrop sheet
  std::optional<int> lightLevel;        // 0 (dark) .. 100 (full light), in per cent
};

// The overrides LoadSettings applies from now on (none until this is called).
void SetSettingsOverrides(const SettingsOverrides& overrides);
// Replaces the loaded values by the overrides; LoadSettings calls it after saving the file.
void ApplySettingsOverrides();
