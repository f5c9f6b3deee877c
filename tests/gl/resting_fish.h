// A fish at rest, for tests that draw one: no turn under way, no wander due.
#pragma once
#include "fish/fish.h"

// A fish of `size` at rest at `heading`, level, its mouth due to stay as it is for a while.
inline CFish RestingFish(int size, float heading) {
  CFish f;
  f.m_nSize = size;
  f.m_fHeading = f.m_fTargetHeading = f.m_fTurnStart = heading;
  f.m_bTurnDone = f.m_bBendSettled = true;
  for (int& a : f.m_nStationAngle) a = static_cast<int>(heading);
  f.m_fTargetPitch = f.m_fPitch = 0;
  f.m_nWanderTicks = 0;
  f.m_nMouthTicks = 0;
  return f;
}
