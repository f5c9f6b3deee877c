// Ids and types of the resources compiled into the executable.
#pragma once

namespace res {

// Packed pictures and sound, type "RCAD", packed with language 2052.
constexpr const char* kPackedType = "RCAD";
constexpr int kPackedLanguage = 2052;
constexpr int kBackdropPicture = 154;  // "BackGround0"
constexpr int kFishPicture0 = 10000;   // "fish0" .. "fish9" are 10000 .. 10009
constexpr int kFishPictureCount = 10;
constexpr int kBubblePicture = 166;  // "Particle1"
constexpr int kAmbientSound = 227;   // "Music"

// Plain pictures used by the dialogs and the menu.
constexpr const char* kBitmapType = "BITMAP";
constexpr const char* kIconType = "ICON";
constexpr int kMainWindowIcon = 128;  // the windows' icon, every size in one icon file
constexpr int kSpeciesBitmap = 129;   // the Fish Settings dialog's species picture
constexpr int kIconAddFish = 180;     // menu item "Add/Delete Fish"
constexpr int kIconExit = 175;        // menu item "Exit"
constexpr int kPlainLanguage = 1033;

}  // namespace res
