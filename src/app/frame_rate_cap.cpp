// CFrameRateCap: a frame schedule one period apart, met on the tick nearest to each due time.
#include "app/frame_rate_cap.h"

namespace {

constexpr int64_t kUsPerSecond = 1000000;
// Ticks fall every 15.625 ms: a frame due less than half a tick from now is drawn on this
// tick, not one tick late, so a cap that is not a divisor of 64 still averages out exactly.
constexpr int64_t kHalfTickUs = kUsPerSecond / 64 / 2;

}  // namespace

void CFrameRateCap::SetMaxFps(int fps) {
  m_nPeriodUs = fps > 0 ? kUsPerSecond / fps : 0;
  m_bStarted = false;
}

bool CFrameRateCap::FrameDue(int64_t nowUs) {
  if (m_nPeriodUs == 0) return true;
  if (!m_bStarted) {
    m_bStarted = true;
    m_nNextUs = nowUs + m_nPeriodUs;
    return true;
  }
  if (nowUs + kHalfTickUs < m_nNextUs) return false;
  m_nNextUs += m_nPeriodUs;
  // After a stall (slow frames, a suspended process) start afresh instead of catching up.
  if (m_nNextUs <= nowUs) m_nNextUs = nowUs + m_nPeriodUs;
  return true;
}
