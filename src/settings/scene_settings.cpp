// CurrentSceneSettings: the process-wide settings values a scene draws with.
#include "settings/scene_settings.h"

#include "settings/settings.h"

// Copies the process-wide settings into one value, which later changes to them do not reach.
// Before LoadSettings has run, it holds their start-up defaults.
SceneSettings CurrentSceneSettings() {
  SceneSettings s;
  s.LIGHTQIANGDU = LIGHTQIANGDU;
  s.QIPAONUM = QIPAONUM;
  s.BACKGROUND = BACKGROUND;
  s.Show_Terra = Show_Terra;
  s.BACK_GUDING = BACK_GUDING;
  s.BACKCOLOR = BACKCOLOR;
  s.BACK_MANJIANBIAN = BACK_MANJIANBIAN;
  s.BACK_COLOR1 = BACK_COLOR1;
  s.BACK_COLOR2 = BACK_COLOR2;
  s.BACK_AUTOJIANBIAN = BACK_AUTOJIANBIAN;
  s.CHECK_LOCKBACK = CHECK_LOCKBACK;
  s.LOCKBACK_ROT = LOCKBACK_ROT;
  // An array member cannot be assigned whole, so the counts go over by species.
  for (int j = 0; j < kSpeciesCount; ++j) s.nFishCount[j] = g_nFishCount[j];
  s.BackdropPicture = BackdropPicture;
  return s;
}
