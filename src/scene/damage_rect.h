// DamageRect: a rectangle of the view's pixels that a frame in parts redraws.
#pragma once

// A rectangle of pixels in GL window coordinates: origin at the bottom left, as glScissor and
// glReadPixels take it.
struct DamageRect {
  int x, y, width, height;
};
