// CSaverWake: when a saver in windows of its own has seen enough of the user to end, as a
// screensaver does: a key, a mouse button, or the pointer moved away from where it rested.
#pragma once

#include "platform/draw2d/rect.h"

// How far the pointer may drift, in pixels from where it was first seen, before it counts as
// the user's hand: a mouse on a desk shakes, and a window just mapped reports where the pointer
// already stood.
constexpr int kWakeDistance = 10;

class CSaverWake {
 public:
  // The pointer is at `screen` (screen pixels, whichever window saw it). The first position
  // seen is where it rests; true once a later one lies more than kWakeDistance from it.
  bool PointerAt(plat::Point screen);

 private:
  bool haveOrigin_ = false;
  plat::Point origin_;
};
