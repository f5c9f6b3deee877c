// FishSettingsWatcher: what the Fish Settings dialog tells the aquarium behind it.
#pragma once

class FishSettingsWatcher {
 public:
  // The dialog's save timer ticked: the cursor keeps showing while the dialog is open.
  virtual void RestartCursorIdle() = 0;
  // The counts were saved and applied (ApplyFishCounts): the fish are drawn by them from the
  // next frame on.
  virtual void FishCountsApplied() = 0;

 protected:
  ~FishSettingsWatcher() = default;
};
