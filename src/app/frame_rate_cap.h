// CFrameRateCap: holds the frame loop to at most N frames a second on the 64 Hz timer tick.
#pragma once
#include <cstdint>

class CFrameRateCap {
 public:
  // At most `fps` frames a second; 0 lets every tick draw a frame.
  void SetMaxFps(int fps);
  // Whether the tick at `nowUs` (microseconds) draws a frame.
  bool FrameDue(int64_t nowUs);

 private:
  int64_t m_nPeriodUs = 0;  // 0: no cap
  int64_t m_nNextUs = 0;    // when the next frame is due
  bool m_bStarted = false;
};
