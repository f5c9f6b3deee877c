// SceneSettings: the settings values a scene draws with, as one value.
#pragma once
#include <cstdint>
#include <string>

#include "fish/population.h"

// A scene takes them when it is built and again when they change (the Fish Settings dialog's
// counts); the file's reading and writing keep the process-wide values (settings.h). The
// fields bear their keys' names, and start as those values do before the file is read.
struct SceneSettings {
  int LIGHTQIANGDU = 0;  // 0 is full light, 100 black
  int QIPAONUM = 100;    // a bubble column shows 110 - QIPAONUM bubbles
  int BACKGROUND = 0;    // the picture mode: 0 shows the backdrop sheet
  int Show_Terra = 1;    // the sheet turned on
  // The background quad: a fixed colour, a gradient between two, or cycling colours.
  int BACK_GUDING = 1, BACKCOLOR = 0, BACK_MANJIANBIAN = 0, BACK_COLOR1 = 65280, BACK_COLOR2 = 0;
  int BACK_AUTOJIANBIAN = 0, CHECK_LOCKBACK = 0;
  float LOCKBACK_ROT = 0;
  // Fish of each species, as ApplyFishCounts left them (g_nFishCount).
  int32_t nFishCount[kSpeciesCount] = {};
  // The user's own picture for the backdrop sheet; empty for the built-in reef.
  std::string BackdropPicture;
};

// The values as the settings file's load (and the Fish Settings dialog) left them.
SceneSettings CurrentSceneSettings();
