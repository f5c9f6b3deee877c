// The application's own strings: its name, the captions and messages it shows, and the help
// text's lines. Any layer may include this.
#pragma once

namespace res {

// The frame's title and the name of the instance lock; the caption of boxes without one.
constexpr const char* kAppName = "QuillfinScr";
// The product web address, a build setting (QUILLFIN_HOME_PAGE).
constexpr const char* kHomePage = QUILLFIN_HOME_PAGE;

constexpr const char* kFishSettingsCaption = "Fish Settings - Free 3D Quillfin Screensaver 1.0";
// The box shown when the platform or temporary folder cannot be found.
constexpr const char* kErrorCaption = "ERROR";
constexpr const char* kTempPathError = "Error Find TempPath.";

// The help text, top line first.
constexpr const char* kHelpTitle = "Free 3D Quillfin Screensaver 1.0";
constexpr const char* kHelpMenu = "[Right Click]: Toolbar popup";
constexpr const char* kHelpExit = "[ESC]: Exit";

// The popup menu's items (they start with two blanks).
constexpr const char* kMenuFishSettings = "  Add/Delete Fish";
constexpr const char* kMenuExit = "  Exit";

}  // namespace res
