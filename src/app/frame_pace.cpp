// CFramePace: the ticks between two frames, counted on the absolute 64 Hz schedule.
#include "app/frame_pace.h"

void CFramePace::SetMaxFps(int fps) {
  const int ticks = kFramesMadeUp * kTicksPerSecond;
  m_nStepLimit = fps > 0 && fps < kTicksPerSecond ? (ticks + fps - 1) / fps : kFramesMadeUp;
}

int CFramePace::StepsForFrame(int64_t nowUs) {
  // Each frame counts from the tick it falls in, so the steps of consecutive frames add up to
  // the ticks that passed, however the frames fall between the ticks.
  const int64_t tick = nowUs / kTickUs;
  if (!m_bStarted) {
    m_bStarted = true;
    m_nLastTick = tick;
    return 1;
  }
  const int64_t passed = tick - m_nLastTick;
  m_nLastTick = tick;
  if (passed < 1) return 1;
  return passed > m_nStepLimit ? m_nStepLimit : static_cast<int>(passed);
}
