// CSkinCheckBox: the check state and the check messages that read and set it.
#include "controls/skin_check_box.h"

void CSkinCheckBox::SetChecked(int state, bool repaint) {
  m_bChecked = state;
  if (repaint) Invalidate(true);
}

int64_t CSkinCheckBox::OnSetCheck(uint64_t wParam) {
  SetChecked(wParam == 1 || wParam == 2 ? 1 : 0, true);
  return 0;
}

int64_t CSkinCheckBox::OnGetCheck() { return m_bChecked; }
