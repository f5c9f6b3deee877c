// COffscreenDC: stands in for a target context during one paint, so that everything drawn
// reaches the target in one block copy when it goes out of scope, without flicker.
#pragma once
#include "platform/draw2d/memory_dc.h"

class COffscreenDC : public plat::MemoryDc {
 public:
  // Takes the target's clip box; all drawing uses the target's coordinates.
  explicit COffscreenDC(plat::Dc& target);
  // Copies the picture to the target at the clip box's place.
  ~COffscreenDC() override;

 private:
  COffscreenDC(plat::Dc& target, const plat::Rect& clip);

  plat::Dc* m_pDC;
  plat::Rect m_rect;
  bool m_bMemDC;  // false when no off-screen surface could be had: nothing is copied
};
