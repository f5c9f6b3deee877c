// CSaverWake: the pointer's resting place and the distance that wakes.
#include "app/saver_wake.h"

bool CSaverWake::PointerAt(plat::Point screen) {
  if (!haveOrigin_) {
    haveOrigin_ = true;
    origin_ = screen;
    return false;
  }
  const long dx = screen.x - origin_.x;
  const long dy = screen.y - origin_.y;
  return dx * dx + dy * dy > static_cast<long>(kWakeDistance) * kWakeDistance;
}
