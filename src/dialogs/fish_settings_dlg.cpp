// CFishSettingsDlg: template 102, the counts' load, save and rules, the picture with its
// cells, and the mouse, keys and timer that drive them.
#include "dialogs/fish_settings_dlg.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/draw2d/dc.h"
#include "platform/os/rand.h"
#include "platform/os/resources.h"
#include "platform/toolkit/control_style.h"
#include "platform/toolkit/paint_dc.h"
#include "res/app_strings.h"
#include "res/resource_ids.h"
#include "settings/settings_file.h"

namespace {

using plat::ControlClass;
using plat::ControlStyle;

constexpr const char* kSection = "Fish Number";
constexpr uint32_t kShownButton =
    plat::kStyleVisible | plat::kStyleTabStop | ControlStyle(plat::kButtonDefPush);

// OK and Cancel lack the visible style but must stay in the table, because DoDataExchange attaches
// a member to each of them by id.
const plat::ControlTemplate kControls[] = {
    {CFishSettingsDlg::kIdAdd, ControlClass::kButton, "&Add", 121, 324, 27, 15, kShownButton},
    {CFishSettingsDlg::kIdDelete, ControlClass::kButton, "&Delete", 150, 324, 32, 15, kShownButton},
    {CFishSettingsDlg::kIdRandom, ControlClass::kButton, "&Random", 184, 324, 31, 15, kShownButton},
    {CFishSettingsDlg::kIdClear, ControlClass::kButton, "&Clear", 217, 324, 27, 15, kShownButton},
    {plat::Dialog::kIdOk, ControlClass::kButton, "OK", 211, 209, 47, 21, plat::kStyleTabStop},
    {plat::Dialog::kIdCancel, ControlClass::kButton, "Cancel", 283, 209, 47, 21,
     plat::kStyleTabStop},
    {CFishSettingsDlg::kIdLink, ControlClass::kStatic, res::kHomePage, 9, 332, 113, 12,
     plat::kStyleVisible},
    {CFishSettingsDlg::kIdTotal, ControlClass::kStatic, "Total:", 256, 332, 77, 8,
     plat::kStyleVisible},
};

const plat::DialogTemplate kTemplate = {
    CFishSettingsDlg::IDD,
    res::kFishSettingsCaption,
    plat::kStyleCaption | plat::kStyleSysMenu,
    "sans",
    8,
    334,
    345,
    kControls,
    sizeof kControls / sizeof kControls[0],
};

// The picture's size, and the water shown where the program carries no picture.
constexpr int kPictureWidth = 500;
constexpr int kPictureHeight = 512;
constexpr plat::Colour kWater = plat::Rgb(40, 110, 150);
constexpr plat::Colour kTotalText = 0xFF0000;
constexpr plat::Colour kTotalBack = 0xC6D6CC;

}  // namespace

const plat::DialogTemplate& FishSettingsTemplate() { return kTemplate; }

CFishSettingsDlg::CFishSettingsDlg(FishSettingsWatcher* watcher)
    : plat::Dialog(kTemplate), m_pWatcher(watcher) {
  // Gives the counts a defined value from construction on, before OnInitDialog reads the saved
  // ones.
  for (int32_t& n : m_nCount) n = 10;
}

void CFishSettingsDlg::DoDataExchange() {
  AttachControl(m_linkHome, kIdLink);
  AttachControl(m_btnClear, kIdClear);
  AttachControl(m_btnOK, kIdOk);
  AttachControl(m_btnCancel, kIdCancel);
  AttachControl(m_btnRandom, kIdRandom);
  AttachControl(m_btnDelete, kIdDelete);
  AttachControl(m_btnAdd, kIdAdd);
}

bool CFishSettingsDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  // Lays the cells out five to a row, shifted 2 pixels from the picture's corner. Species 7 is
  // column 2, row 1: left 2 * 100 + 2 = 202, top 1 * 90 + 2 = 92.
  for (int i = 0; i < kSpeciesCount; ++i) {
    const int left = (i % 5) * m_nCellWidth + 2;
    const int top = (i / 5) * m_nCellHeight + 2;
    m_rcCell[i] = plat::Rect{left, top, left + m_nCellWidth, top + m_nCellHeight};
    m_nCount[i] = 10;
  }
  if (const plat::ResourceEntry* entry =
          plat::Resources::Find(res::kBitmapType, res::kSpeciesBitmap))
    m_bmpSpecies.LoadBmp(entry->data, entry->size);
  // The counts are read before the save timer starts, so its first tick writes back what was
  // loaded and not the 10s set above. The total needs the loaded counts too.
  LoadCounts();
  SetTimer(kSaveTimer, kSavePeriodMs);
  UpdateTotal();
  return true;
}

// Takes the numbers as they stand in the file, negative or huge ones included; AddFish, DeleteFish
// and UpdateTotal are written to cope with them.
void CFishSettingsDlg::LoadCounts() {
  const SettingsFile file;
  for (int i = 0; i < kSpeciesCount; ++i)
    m_nCount[i] = file.ReadInt(kSection, IndexedKey("Fish", i).c_str());
}

void CFishSettingsDlg::SaveCounts() {
  SettingsFile file;
  for (int i = 0; i < kSpeciesCount; ++i)
    file.WriteInt(kSection, IndexedKey("Fish", i).c_str(), m_nCount[i]);
  // The counts are applied before the watcher is told, since its call announces that this has
  // already happened.
  ApplyFishCounts(m_nCount);
  if (m_pWatcher) m_pWatcher->FishCountsApplied();
}

void CFishSettingsDlg::OnPaint() {
  plat::PaintDc dc(*this);
  if (!dc.IsValid()) return;
  if (m_bmpSpecies.IsEmpty()) {
    dc.FillRect(plat::Rect{0, 0, kPictureWidth, kPictureHeight}, kWater);
  } else {
    dc.Blit(0, 0, m_bmpSpecies.Width(), m_bmpSpecies.Height(), m_bmpSpecies, 0, 0);
  }
  dc.SetBackgroundMode(plat::BackgroundMode::kTransparent);
  for (int i = 0; i < kSpeciesCount; ++i)
    dc.TextOut(m_rcCell[i].left + 2, m_rcCell[i].top + 2, std::to_string(m_nCount[i]));
  // The ring is drawn last, over the picture and the number. It inverts what lies below, so it
  // relies on the picture having been redrawn first: inverting the same pixels twice would wipe it
  // out.
  if (NamesCell(m_nSelected)) {
    dc.SetRasterMode(plat::RasterMode::kInvert);
    dc.Ellipse(m_rcCell[m_nSelected]);
  }
}

void CFishSettingsDlg::OnLButtonDown(uint32_t flags, plat::Point pt) {
  // With nothing selected, the last cell is forgotten as well. Otherwise a click on the cell that
  // was selected before RandomFish would look like no change, and its ring would not be repainted.
  if (m_nSelected == -1) m_nLastCell = -1;
  if (pt.y > kDeselectBelowY) {
    InvalidateCell(m_nLastCell);
    m_nSelected = -1;
    return;
  }
  // Turns the point into a cell index: 250,100 gives 2 + 1 * 5 = 7. A click under the second row
  // gives 10 or more, which NamesCell rejects, so adding and deleting then do nothing.
  m_nSelected = pt.x / m_nCellWidth + (pt.y / m_nCellHeight) * 5;
  if (m_nSelected != m_nLastCell && NamesCell(m_nSelected)) {
    if (NamesCell(m_nLastCell)) InvalidateCell(m_nLastCell);
    InvalidateCell(m_nSelected);
  }
  m_nLastCell = m_nSelected;
  Dialog::OnLButtonDown(flags, pt);
}

void CFishSettingsDlg::OnLButtonDblClk(uint32_t, plat::Point) { AddFish(); }

// The right button selects nothing here: the fish is taken from the cell last selected with the
// left button, wherever the pointer is.
void CFishSettingsDlg::OnRButtonDblClk(uint32_t, plat::Point) { DeleteFish(); }

void CFishSettingsDlg::AddFish() {
  // The limit is tested against m_nTotal, which only UpdateTotal refreshes. Code that changes a
  // count must therefore end in InvalidateCount, or this test works with an old sum.
  if (!NamesCell(m_nSelected) || m_nTotal >= kMaxFish) return;
  // Capped before counting up: a damaged file may hold a count near the int's limit.
  int32_t& n = m_nCount[m_nSelected];
  n = n >= kMaxFish ? kMaxFish : n + 1;
  InvalidateCount(m_nSelected);
}

void CFishSettingsDlg::DeleteFish() {
  if (!NamesCell(m_nSelected)) return;
  int32_t& n = m_nCount[m_nSelected];
  // A negative count from the file goes straight to 0, not one further down.
  n = n <= 0 ? 0 : n - 1;
  InvalidateCount(m_nSelected);
}

// Draws 1 to 3 fish per species while a running sum keeps the total below kMaxFish. The sum also
// counts draws that are dropped, so once it reaches the limit that species and all later ones get
// 0. The selection is cleared at the end.
void CFishSettingsDlg::RandomFish() {
  int sum = 0;
  for (int i = 0; i < kSpeciesCount; ++i) {
    const int v = plat::Rand() % 3 + 1;
    sum += v;
    m_nCount[i] = sum >= kMaxFish ? 0 : v;
  }
  InvalidateCell(m_nSelected);
  for (int i = 0; i < kSpeciesCount; ++i) InvalidateCount(i);
  m_nSelected = -1;
}

// Unlike RandomFish, this keeps the selection, so the next AddFish goes to the same cell.
void CFishSettingsDlg::ClearFish() {
  for (int i = 0; i < kSpeciesCount; ++i) {
    m_nCount[i] = 0;
    InvalidateCount(i);
  }
}

// A changed count or cell repaints the whole window rather than the 25 x 20 corner that holds
// the number or the cell's box: a few controls and one picture cost less than keeping a damaged
// region.
void CFishSettingsDlg::InvalidateCell(int cell) {
  if (NamesCell(cell)) Invalidate(true);
  UpdateTotal();
}

void CFishSettingsDlg::UpdateTotal() {
  // Summed wide: ten counts from a damaged file could overflow an int.
  int64_t total = 0;
  for (const int32_t n : m_nCount) total += n;
  SetDlgItemText(kIdTotal, "Total:" + std::to_string(total) + "/" + std::to_string(kMaxFish));
  // The label shows the exact sum, while the member is clamped to an int. A sum of 3000000000 is
  // stored as 2147483647, which still stops AddFish, where a plain cast could turn negative and
  // let it through.
  m_nTotal = static_cast<int>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

// Handles the letters before the base class sees them; returning true ends the message there.
// Key-down messages carry the capital letter's code with or without Shift, so one case per key is
// enough.
bool CFishSettingsDlg::PreTranslateMessage(plat::Message& msg) {
  if (msg.message == plat::kMsgKeyDown) {
    switch (msg.wParam) {
      case 'A':
        AddFish();
        return true;
      case 'D':
        DeleteFish();
        return true;
      case 'R':
        RandomFish();
        return true;
      case 'C':
        ClearFish();
        return true;
      default:
        break;
    }
  }
  return Dialog::PreTranslateMessage(msg);
}

bool CFishSettingsDlg::OnCommand(uint64_t wParam, int64_t lParam) {
  if (plat::CommandCode(wParam) == plat::kButtonClicked) {
    switch (plat::CommandId(wParam)) {
      case kIdAdd:
        AddFish();
        return true;
      case kIdDelete:
        DeleteFish();
        return true;
      case kIdRandom:
        RandomFish();
        return true;
      case kIdClear:
        ClearFish();
        return true;
      default:
        break;
    }
  }
  return Dialog::OnCommand(wParam, lParam);
}

// Changes reach the file and the scene while the dialog is still open, so closing it with Cancel
// does not bring back the earlier counts.
void CFishSettingsDlg::OnTimer(uintptr_t id) {
  SaveCounts();
  if (m_pWatcher) m_pWatcher->RestartCursorIdle();
  Dialog::OnTimer(id);
}

// Saves once more before the base class closes the dialog, to catch changes made since the last
// tick.
void CFishSettingsDlg::OnOK() {
  SaveCounts();
  Dialog::OnOK();
}

// Closing the window takes the OK path, so it saves as well.
void CFishSettingsDlg::OnClose() {
  OnOK();
  Dialog::OnClose();
}

plat::Brush CFishSettingsDlg::OnCtlColor(plat::Dc& dc, plat::Window* control, uint32_t ctlType) {
  // The base class goes first and supplies the brush; the total's own colours are set afterwards
  // so that they are the ones that hold.
  const plat::Brush brush = Dialog::OnCtlColor(dc, control, ctlType);
  if (control && control->Id() == kIdTotal && ctlType == plat::kCtlColorStatic) {
    dc.SetTextColour(kTotalText);
    dc.SetBackColour(kTotalBack);
  }
  return brush;
}
