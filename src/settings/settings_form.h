// SettingsForm: every setting the settings window shows, read from the settings file and
// profile.ini by the program's own reading rules, edited, checked and written back. The form
// keeps the files' text, so a save changes only the keys it manages and leaves every other
// key, section and comment as it was.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "fish/population.h"
#include "platform/os/profile.h"

enum class PlayMode { kRepeatOne, kRepeatAll, kRandom };

// What the window shows, in the units of its controls. Values the file holds beyond a
// control's range show at the nearest end and stay in the file as they are until changed.
struct SettingsValues {
  int fish[kSpeciesCount] = {};  // fish of each species, 0..kMaxFishEach
  int bubbles = 0;               // bubbles in each column, 0..kMaxBubbles
  int light = 0;                 // light level in per cent, 0 dark .. 100 full
  bool backdrop = true;          // the backdrop sheet is shown
  int ambientVolume = 0;         // the built-in sound's volume in per cent
  int musicVolume = 0;           // the music's volume, 0..kMaxMusicVolume (1000 normal)
  bool ownMusic = false;         // the play list plays instead of the built-in sound
  PlayMode playMode = PlayMode::kRepeatOne;
  std::vector<std::string> playList;  // full paths, in play order
  std::vector<std::string> pictures;  // full paths of the user's background pictures
  std::string backdropPicture;        // one of `pictures` drawn on the sheet; "" the built-in reef

  int FishTotal() const;
};

class SettingsForm {
 public:
  static constexpr int kMaxFishEach = 50;
  static constexpr int kMaxFishTotal = 50;
  static constexpr int kMaxBubbles = 110;
  static constexpr int kMaxMusicVolume = 1000;
  static constexpr int kMaxPictures = 10;
  // Our own section and its key: the path of the picture drawn on the backdrop sheet.
  static constexpr const char* kOwnSection = "Quillfin";
  static constexpr const char* kBackdropPictureKey = "BackdropPicture";

  enum class SaveResult {
    kSaved,
    kInvalid,        // a value breaks a rule: Problem() says which
    kChangedOnDisk,  // a file changed since it was read: reload or overwrite
    kWriteFailed,    // a file could not be written: Problem() says which; the files are whole
  };

  // The settings file and profile.ini at these paths; nothing is read until Load.
  SettingsForm(std::string settingsPath, std::string profilePath);

  // Reads both files and applies the reading rules. False, with Problem() set, when a file
  // exists but cannot be read: the form then shows defaults and refuses to save over it.
  bool Load();
  // Back to the values as the files were read.
  void Revert();
  // The values a first start takes (fresh fish counts of 1 to 3 each); the play list and the
  // pictures are the user's own files and stay.
  void Defaults();

  const SettingsValues& Values() const { return values_; }
  // Setters take a value into the control's range.
  void SetFish(int species, int count);
  void SetBubbles(int bubbles);
  void SetLight(int percent);
  void SetBackdrop(bool shown);
  void SetAmbientVolume(int percent);
  void SetMusicVolume(int volume);
  void SetOwnMusic(bool on);
  void SetPlayMode(PlayMode mode);

  // Adds a file picked by the user at the end of its list. "" when taken, else why not: the
  // path is too long for the file's readers, the file is missing, is not a regular file, or
  // does not play (decode); the list is full.
  std::string AddTrack(const std::string& path);
  std::string AddPicture(const std::string& path);
  void RemoveTrack(int index);
  void RemovePicture(int index);  // a removed backdrop picture gives back the built-in reef
  // Moves the entry one place up (delta -1) or down (+1); nothing at either end.
  void MoveTrack(int index, int delta);
  void MovePicture(int index, int delta);
  // "" for the built-in reef, else one of the pictures.
  void SetBackdropPicture(const std::string& path);

  // True when the values differ from the files as read.
  bool Dirty() const;
  // "" when every value keeps the rules, else the first broken rule.
  std::string Check() const;
  // True when either file's text on disk is no longer what Load read.
  bool ChangedOnDisk() const;
  // Writes both files, each in one atomic replacement. A file changed on disk since Load is
  // only overwritten when `overwrite` says so. After a save the files as written are what
  // Revert goes back to.
  SaveResult Save(bool overwrite);
  // Writes the values as edited into folder/quillfin/ (QuillfinScrSet.ini and profile.ini),
  // for a copy of the program started with XDG_CONFIG_HOME at folder. False when it could not.
  bool WriteCopy(const std::string& folder) const;

  const std::string& Problem() const { return problem_; }
  const std::string& SettingsPath() const { return settingsPath_; }
  const std::string& ProfilePath() const { return profilePath_; }

  // Why a file cannot be a track or a picture; "" when it can.
  static std::string CheckTrackFile(const std::string& path);
  static std::string CheckPictureFile(const std::string& path);

 private:
  // The settings text with the form's values in the keys it manages.
  std::string SettingsText(const std::string& base) const;
  std::string ProfileText(const std::string& base) const;
  void TakeValues();

  std::string settingsPath_, profilePath_;
  std::string settingsRead_, profileRead_;  // the files' text as Load read it
  bool readable_ = true;
  // The files as read with the reading rules applied: what the values came from.
  plat::Profile settings_, profile_;
  SettingsValues read_, values_;
  std::string problem_;
};
