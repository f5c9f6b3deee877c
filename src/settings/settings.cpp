// The settings values, the reading rules of their sections and the settings file's path.
#include "settings/settings.h"

#include <algorithm>

#include "fish/population.h"
#include "platform/os/folders.h"
#include "platform/os/log.h"
#include "platform/os/profile.h"
#include "platform/os/rand.h"
#include "settings/settings_file.h"
#include "settings/windows_folder.h"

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
std::string BackdropPicture;
bool BackdropPictureListed = false;

namespace {

const char kAquariumSection[] = "Aquarium Settings";
const char kFishSection[] = "Fish Number";

// How one key of "Aquarium Settings" is read. Exactly one of intValue and floatValue is set.
struct KeyRule {
  const char* key;
  int* intValue;
  float* floatValue;
  const char* missing;  // written and taken when the key is missing or empty
  bool ranged;          // also written and taken when the number lies outside lo..hi
  int lo, hi;
  const char* forced;  // written and taken at every start, whatever the file held
};

// In this order the keys are read, and so they stand in a newly created file.
const KeyRule kRules[] = {
    {"Show Water", &Show_Water, nullptr, "1", false, 0, 0, "0"},
    {"Show Light", &Show_Light, nullptr, "1", false, 0, 0, "0"},
    {"Show Terra", &Show_Terra, nullptr, "1", false, 0, 0, "1"},
    {"FRONT GUDING", &FRONT_GUDING, nullptr, "1", false, 0, 0, nullptr},
    {"FRONTCOLOR", &FRONTCOLOR, nullptr, "16777215", false, 0, 0, nullptr},
    {"FRONT MANJIANBIAN", &FRONT_MANJIANBIAN, nullptr, "0", false, 0, 0, nullptr},
    {"FRONT COLOR1", &FRONT_COLOR1, nullptr, "16777215", false, 0, 0, nullptr},
    {"FRONT COLOR2", &FRONT_COLOR2, nullptr, "16777215", false, 0, 0, nullptr},
    {"FRONT AUTOJIANBIAN", &FRONT_AUTOJIANBIAN, nullptr, "0", false, 0, 0, nullptr},
    {"CHECK LOCKFORE", &CHECK_LOCKFORE, nullptr, "0", false, 0, 0, nullptr},
    {"LOCKFORE ROT", nullptr, &LOCKFORE_ROT, "0", false, 0, 0, nullptr},
    {"BACK GUDING", &BACK_GUDING, nullptr, "0", false, 0, 0, "1"},
    {"BACKCOLOR", &BACKCOLOR, nullptr, "0", false, 0, 0, "0"},
    {"BACK MANJIANBIAN", &BACK_MANJIANBIAN, nullptr, "0", false, 0, 0, nullptr},
    {"BACK COLOR1", &BACK_COLOR1, nullptr, "65280", false, 0, 0, nullptr},
    {"BACK COLOR2", &BACK_COLOR2, nullptr, "0", false, 0, 0, nullptr},
    {"BACK AUTOJIANBIAN", &BACK_AUTOJIANBIAN, nullptr, "1", false, 0, 0, "0"},
    {"CHECK LOCKBACK", &CHECK_LOCKBACK, nullptr, "0", false, 0, 0, nullptr},
    {"LOCKBACK ROT", nullptr, &LOCKBACK_ROT, "0", false, 0, 0, nullptr},
    {"YINLIANG", &YINLIANG, nullptr, "32767.5", false, 0, 0, nullptr},
    {"QIPAONUM", &QIPAONUM, nullptr, "100", false, 0, 0, nullptr},
    {"BACKGROUND", &BACKGROUND, nullptr, "0", false, 0, 0, nullptr},
    {"FOGNONGDU", &FOGNONGDU, nullptr, "25", true, 0, 25, nullptr},
    {"LIGHTQIANGDU", &LIGHTQIANGDU, nullptr, "0", true, 0, 100, nullptr},
    {"CHECK VIEWS", &CHECK_VIEWS, nullptr, "1", false, 0, 0, nullptr},
    {"VIEWSLEFTRIGHT", &VIEWSLEFTRIGHT, nullptr, "0", false, 0, 0, nullptr},
    {"VIEWSNEARFAR", &VIEWSNEARFAR, nullptr, "0", false, 0, 0, nullptr},
};

// Fish a species can have in the aquarium.
constexpr int kMaxFishCount = 50;
// Bubbles a column can show: 110 - QIPAONUM, cut to 0..110.
constexpr int kMaxBubbles = 110;
// YINLIANG is a 16-bit attenuation.
constexpr int kMaxAttenuation = 65535;

std::vector<std::string> g_notes;

// The atoi rule finds digits: blanks, a sign, then at least one digit.
bool StartsWithNumber(const std::string& text) {
  std::size_t i = text.find_first_not_of(" \t\n\v\f\r");
  if (i == std::string::npos) return false;
  if (text[i] == '+' || text[i] == '-') ++i;
  return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

void Note(const char* key, const std::string& text, const std::string& what) {
  g_notes.push_back(std::string(key) + "=" + text + " " + what);
}

// The user's text read by the atoi rule gives a number, but maybe not the one meant: the
// cases the program takes otherwise than it reads are told, one line each.
void NoteValue(const KeyRule& rule, const std::string& text, int number) {
  if (text.empty()) return;  // missing or empty: the default, written as on a first start
  if (rule.forced) {
    if (text != rule.forced)
      Note(rule.key, text, std::string("is not used; always ") + rule.forced);
    return;
  }
  if (rule.ranged && (number < rule.lo || number > rule.hi)) {
    Note(rule.key, text,
         "is out of range " + std::to_string(rule.lo) + ".." + std::to_string(rule.hi) +
             "; using " + rule.missing);
    return;
  }
  if (!StartsWithNumber(text)) {
    Note(rule.key, text, "is not a number; using 0");
    return;
  }
  if (rule.intValue == &QIPAONUM && (number < 0 || number > kMaxBubbles)) {
    const int used = number < 0 ? 0 : kMaxBubbles;
    Note(rule.key, text,
         "is out of range 0.." + std::to_string(kMaxBubbles) + "; using " + std::to_string(used) +
             " (" + std::to_string(kMaxBubbles - used) + " bubbles a column)");
  }
  if (rule.intValue == &YINLIANG && (number < 0 || number > kMaxAttenuation)) {
    Note(rule.key, text,
         "is out of range 0.." + std::to_string(kMaxAttenuation) + "; it counts as " +
             std::to_string(static_cast<unsigned>(number) & 0xFFFFu) + " (modulo 65536)");
  }
}

void NoteFishCount(const std::string& key, const std::string& text, int count) {
  if (!StartsWithNumber(text)) {
    Note(key.c_str(), text, "is not a number; using 0");
  } else if (count > kMaxFishCount) {
    Note(key.c_str(), text,
         "is more than " + std::to_string(kMaxFishCount) + "; using " +
             std::to_string(kMaxFishCount));
  } else if (count < 0) {
    Note(key.c_str(), text, "is below 0; using 0");
  }
}

int LoadKey(SettingsFile& profile, const KeyRule& rule) {
  std::string text = profile.ReadText(kAquariumSection, rule.key);
  int number = plat::ParseInt(text);
  NoteValue(rule, text, number);
  bool usable = !text.empty() && (!rule.ranged || (number >= rule.lo && number <= rule.hi));
  if (!usable) {
    profile.SetText(kAquariumSection, rule.key, rule.missing);
    number = plat::ParseInt(rule.missing);
  }
  if (rule.forced) {
    profile.SetText(kAquariumSection, rule.key, rule.forced);
    number = plat::ParseInt(rule.forced);
  }
  return number;
}

}  // namespace

// Without a folder the path would name a file in whatever folder the program started in.
std::string SettingsFilePath() {
  // A reader only: the folder may be missing, and then so is the file.
  const std::string folder =
      SettingsReadOnly() ? plat::Folders::PlatformFolderPath() : GetWindowsFolder();
  return folder.empty() ? std::string() : folder + "QuillfinScrSet.ini";
}

void LoadAquariumSettings(SettingsFile& profile) {
  // The first step of a load: what an earlier load said no longer holds.
  g_notes.clear();
  for (const KeyRule& rule : kRules) {
    int number = LoadKey(profile, rule);
    if (rule.floatValue) {
      *rule.floatValue = static_cast<float>(number);
    } else {
      *rule.intValue = number;
    }
  }
}

void LoadFishNumbers(SettingsFile& profile, int32_t counts[kSpeciesCount]) {
  for (int j = 0; j < kSpeciesCount; ++j) {
    std::string key = IndexedKey("Fish", j);
    std::string text = profile.ReadText(kFishSection, key.c_str());
    int count;
    if (!text.empty()) {
      count = plat::ParseInt(text);
      NoteFishCount(key, text, count);
    } else {
      count = plat::Rand() % 3 + 1;
      profile.SetText(kFishSection, key.c_str(), std::to_string(count));
    }
    counts[j] = count;
  }
}

void LoadBackdropPicture(const SettingsFile& profile) {
  BackdropPicture = profile.ReadText("Quillfin", "BackdropPicture");
  BackdropPictureListed = false;
  const int count = std::min(profile.ReadInt("Custom Images", "ImageSum"), kMaxListRead);
  for (int i = 0; i < count && !BackdropPicture.empty() && !BackdropPictureListed; ++i)
    BackdropPictureListed =
        profile.ReadText("Custom Images", IndexedKey("ImageList", i).c_str()) == BackdropPicture;
}

const std::vector<std::string>& SettingsNotes() { return g_notes; }
