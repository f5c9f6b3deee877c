// CFishSettingsDlg: the species picture with a count in each cell, where the user selects a
// species and adds, deletes, randomises or clears fish; the counts are saved and applied to
// the scene every half second and when the dialog closes with OK.
#pragma once
#include <cstdint>

#include "controls/link_label.h"
#include "controls/skin_button.h"
#include "dialogs/fish_settings_watcher.h"
#include "fish/population.h"
#include "platform/draw2d/bitmap.h"
#include "platform/draw2d/rect.h"
#include "platform/toolkit/dialog.h"
#include "platform/toolkit/dialog_template.h"

// Dialog template 102.
const plat::DialogTemplate& FishSettingsTemplate();

class CFishSettingsDlg : public plat::Dialog {
 public:
  static constexpr int IDD = 102;
  static constexpr int kIdAdd = 1007;
  static constexpr int kIdDelete = 1008;
  static constexpr int kIdRandom = 1009;
  static constexpr int kIdClear = 1010;
  static constexpr int kIdLink = 1037;
  static constexpr int kIdTotal = 1001;
  static constexpr uintptr_t kSaveTimer = 1;
  static constexpr uint32_t kSavePeriodMs = 500;
  static constexpr int kDeselectBelowY = 450;  // a click lower down clears the selection

  // `watcher`, when given, is the aquarium behind the dialog: the save timer restarts its
  // cursor's idle count, so the cursor keeps showing while the dialog is open, and every save
  // tells it that the counts were applied.
  explicit CFishSettingsDlg(FishSettingsWatcher* watcher = nullptr);

  void LoadCounts();
  void SaveCounts();
  void AddFish();
  void DeleteFish();
  void RandomFish();
  void ClearFish();
  // Repaints `cell` when it names one, and updates the total in any case. A count lies in its
  // cell's corner, and windows repaint whole, so both come to the same.
  void InvalidateCell(int cell);
  void InvalidateCount(int cell) { InvalidateCell(cell); }
  void UpdateTotal();

  bool PreTranslateMessage(plat::Message& msg) override;
  bool OnCommand(uint64_t wParam, int64_t lParam) override;
  plat::Brush OnCtlColor(plat::Dc& dc, plat::Window* control, uint32_t ctlType) override;

  plat::Rect m_rcCell[kSpeciesCount];
  int m_nSelected = -1;
  int m_nLastCell = -1;
  int32_t m_nCount[kSpeciesCount];
  int m_nCellWidth = 100;
  int m_nCellHeight = 90;
  int m_nTotal = 0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange() override;
  void OnOK() override;
  void OnPaint() override;
  void OnLButtonDown(uint32_t flags, plat::Point pt) override;
  void OnLButtonDblClk(uint32_t flags, plat::Point pt) override;
  void OnRButtonDblClk(uint32_t flags, plat::Point pt) override;
  void OnTimer(uintptr_t id) override;
  void OnClose() override;

 private:
  static bool NamesCell(int cell) { return cell >= 0 && cell < kSpeciesCount; }

  CSkinButton m_btnAdd, m_btnDelete, m_btnRandom, m_btnClear, m_btnOK, m_btnCancel;
  CLinkLabel m_linkHome;
  plat::Bitmap m_bmpSpecies;  // bitmap 129; empty when the program carries none
  FishSettingsWatcher* m_pWatcher;
};
