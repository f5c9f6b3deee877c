// COffscreenDC: a memory surface the size of the target's clip box, copied back at the end.
#include "controls/offscreen_dc.h"

COffscreenDC::COffscreenDC(plat::Dc& target) : COffscreenDC(target, target.ClipBox()) {}

COffscreenDC::COffscreenDC(plat::Dc& target, const plat::Rect& clip)
    : plat::MemoryDc(clip.Width(), clip.Height()), m_pDC(&target), m_rect(clip) {
  m_bMemDC = IsValid();
  SetWindowOrigin(clip.left, clip.top);
}

COffscreenDC::~COffscreenDC() {
  if (!m_bMemDC) return;
  m_pDC->Blit(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), *this, m_rect.left,
              m_rect.top);
}
