// CSkinCheckBox: a check box that keeps its checked state itself.
#pragma once
#include "platform/toolkit/button.h"

class CSkinCheckBox : public plat::Button {
 public:
  void SetChecked(int state, bool repaint);
  int IsChecked() const { return m_bChecked; }

  int m_bChecked = 0;

 protected:
  int64_t OnSetCheck(uint64_t wParam) override;
  int64_t OnGetCheck() override;
};
