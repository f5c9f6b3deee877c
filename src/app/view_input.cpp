// CAquariumView's input: the cursor's idle count, F1 for the help text, the right-click menu
// and its two commands, and the Fish Settings dialog's counts.
#include <algorithm>
#include <cstdint>

#include "app/aquarium_view.h"
#include "controls/owner_draw_menu.h"
#include "dialogs/fish_settings_dlg.h"
#include "platform/toolkit/app.h"
#include "res/app_strings.h"
#include "res/resource_ids.h"
#include "settings/scene_settings.h"

namespace {

// The menu entries made in OnRButtonDown carry these ids, and OnCommand switches on the same
// values, so both places must keep using these constants.
constexpr uint32_t ID_CMD_FISH_SETTINGS = 1034;
constexpr uint32_t ID_CMD_EXIT = 1042;

}  // namespace

void CAquariumView::FishCountsApplied() {
  // Read once, so the view's own driver and every follower get the same values.
  const SceneSettings settings = CurrentSceneSettings();
  m_driver.UseSettings(settings);
  for (CSceneDriver* driver : m_followers) driver->UseSettings(settings);
}

// Must run before a registered driver is destroyed, because FishCountsApplied calls through each
// stored pointer. A driver that is not in the list changes nothing.
void CAquariumView::StopFollowingSettings(CSceneDriver* driver) {
  m_followers.erase(std::remove(m_followers.begin(), m_followers.end(), driver), m_followers.end());
}

void CAquariumView::OnMouseMove(uint32_t flags, plat::Point pt) {
  RestartCursorIdle();
  Window::OnMouseMove(flags, pt);
}

void CAquariumView::OnRButtonDown(uint32_t flags, plat::Point pt) {
  COwnerDrawMenu menu;
  menu.CreatePopupMenu();
  // The records must outlive the tracking below.
  const MenuItemRecord fishSettings{res::kIconAddFish, res::kIconAddFish, res::kMenuFishSettings};
  const MenuItemRecord exitItem{res::kIconExit, res::kIconExit, res::kMenuExit};
  menu.AppendOwnerDrawn(ID_CMD_FISH_SETTINGS, reinterpret_cast<uintptr_t>(&fishSettings));
  menu.AppendOwnerDrawn(ID_CMD_EXIT, reinterpret_cast<uintptr_t>(&exitItem));
  RestartCursorIdle();
  // The click arrives in client coordinates, while the menu is placed in screen coordinates.
  const plat::Point screen = ClientToScreen(pt);
  menu.TrackPopupMenu(plat::kTrackLeftAlign | plat::kTrackRightButton, screen.x, screen.y, this);
  Window::OnRButtonDown(flags, pt);
}

bool CAquariumView::PreTranslateMessage(plat::Message& msg) {
  // F1 is not swallowed: the base class still gets the message and decides the result.
  if (msg.message == plat::kMsgKeyDown && msg.wParam == plat::kKeyF1) ToggleHelp();
  return Window::PreTranslateMessage(msg);
}

bool CAquariumView::OnCommand(uint64_t wParam, int64_t lParam) {
  switch (plat::CommandId(wParam)) {
    case ID_CMD_FISH_SETTINGS: {
      RestartCursorIdle();
      CFishSettingsDlg dialog(this);
      // The dialog's result is ignored, so the command goes on to the base class however the
      // dialog ended.
      dialog.DoModal();
      return Window::OnCommand(wParam, lParam);
    }
    case ID_CMD_EXIT:
      // Called directly, since the process ends on the next line.
      OnDestroy();
      plat::App::ExitProcess(0);
    default:
      return Window::OnCommand(wParam, lParam);
  }
}
