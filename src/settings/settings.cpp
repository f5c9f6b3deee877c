// LoadSettings and the settings values.
#include "settings/settings.h"

#include "assets/packed_resource.h"

int Show_Water = 0, Show_Light = 0, Show_Terra = 1;
int FRONT_GUDING = 1, FRONTCOLOR = 16777215, FRONT_MANJIANBIAN = 0, FRONT_COLOR1 = 16777215,
    FRONT_COLOR2 = 16777215;
int FRONT_AUTOJIANBIAN = 0, CHECK_LOCKFORE = 0;
float LOCKFORE_ROT = 0;
int BACK_GUDING = 1, BACKCOLOR = 0, BACK_MANJIANBIAN = 0, BACK_COLOR1 = 65280, BACK_COLOR2 = 0;
int BACK_AUTOJIANBIAN = 0, CHECK_LOCKBACK = 0;
float LOCKBACK_ROT = 0;
int YINLIANG = 32767, QIPAONUM = 100, BACKGROUND = 0, FOGNONGDU = 25, LIGHTQIANGDU = 0;
int CHECK_VIEWS = 1, VIEWSLEFTRIGHT = 0, VIEWSNEARFAR = 0;

std::string SettingsFilePath() { return GetWindowsFolder() + "QuillfinScrSet.ini"; }
void LoadSettings() {}
