// SettingsForm: the values come from the files through the reading rules of the start-up load;
// a save puts only what changed onto the file as it is on disk at that moment.
#include "settings/settings_form.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "assets/picture_decoder.h"
#include "platform/audio/media_decoder.h"
#include "settings/settings.h"
#include "settings/settings_file.h"

namespace {

const char kAquarium[] = "Aquarium Settings";
const char kFish[] = "Fish Number";
const char kMusic[] = "Custom Settings";
const char kImages[] = "Custom Images";
// This section belongs to profile.ini; the ones above it are read from the settings file.
const char kProfileSection[] = "Settings";
const char kVolumeKey[] = "Volume";
constexpr int kDefaultMusicVolume = 1000;
constexpr long kLoudest = 65535;

int Clamp(int value, int lo, int hi) { return std::min(std::max(value, lo), hi); }

// YINLIANG is an attenuation: 0 loudest, 65535 silent.
int AmbientPercent(int attenuation) {
  // The attenuation is turned into a loudness, and half of 65535 is added before dividing so the
  // result rounds to the nearest per cent. An attenuation of 32768 leaves a loudness of 32767,
  // which gives 50.
  const long loudness = kLoudest - Clamp(attenuation, 0, static_cast<int>(kLoudest));
  return static_cast<int>((loudness * 100 + kLoudest / 2) / kLoudest);
}
// The inverse of AmbientPercent, for a percent of 0 to 100: 50 gives 65535 - 32768 = 32767, which
// reads back as 50. Many attenuations share one per cent, so a trip through both functions need
// not return the number it began with.
int AmbientAttenuation(int percent) {
  return static_cast<int>(kLoudest - (percent * kLoudest + 50) / 100);
}

std::vector<std::string> ReadList(const plat::Profile& file, const char* section,
                                  const char* sumKey, const char* itemKey) {
  std::vector<std::string> list;
  // A missing, zero or negative count gives an empty list, because the loop then never runs. An
  // entry missing below the count still takes its place as "", so later entries keep their index.
  const int n = std::min(plat::ParseInt(file.Get(section, sumKey)), kMaxListRead);
  for (int i = 0; i < n; ++i) list.push_back(file.Get(section, IndexedKey(itemKey, i)));
  return list;
}

// The text must parse to exactly 1: a missing key, 0 and 2 all count as off.
bool Flag(const plat::Profile& file, const char* section, const char* key) {
  return plat::ParseInt(file.Get(section, key)) == 1;
}

// Load and ChangedOnDisk both take a file's text through here, so they compare texts produced the
// same way. The readable pointer may be null when the caller has no use for the answer.
std::string FileText(const std::string& path, bool* readable) {
  plat::Profile file;
  const bool ok = file.Load(path);
  if (readable) *readable = ok;
  return file.Text();
}

// Why a path cannot stand in the settings file as a list entry; "" when it can.
std::string CheckListPath(const std::string& path) {
  if (path.empty()) return "No file was chosen.";
  // A longer path would come back cut short by ReadText and so name a different file.
  if (path.size() > plat::Profile::kMaxValueLength)
    return "Its path is longer than 127 characters, and the aquarium reads no more of it.";
  if (path.find_first_of("\r\n") != std::string::npos)
    return "Its path holds a line break, which the settings file cannot keep.";
  // stat follows symbolic links, so a link to a regular file passes the test below.
  struct stat st;
  if (stat(path.c_str(), &st) != 0)
    return std::string("It cannot be opened: ") + strerror(errno) + ".";
  if (!S_ISREG(st.st_mode)) return "It is not a plain file.";
  return "";
}

// Puts the form's lists and values into a file's text: a value that differs from the one
// read is written; one the user left alone is given back as read, which only changes the
// file when it was changed on disk meanwhile (and the user chose to overwrite).
class KeyWriter {
 public:
  KeyWriter(plat::Profile& out, const plat::Profile& read) : out_(out), read_(read) {}
  void Put(const char* section, const std::string& key, const std::string& value) {
    out_.Set(section, key, value);
  }
  // A key that was missing or empty when read is left as the output text has it. Otherwise the old
  // text is put back only where it differs: read as 3 and now 5 on disk, it becomes 3 again.
  void Keep(const char* section, const std::string& key) {
    const std::string was = read_.Get(section, key);
    if (!was.empty() && out_.Get(section, key) != was) out_.Set(section, key, was);
  }
  void PutOrKeep(bool changed, const char* section, const std::string& key,
                 const std::string& value) {
    if (changed)
      Put(section, key, value);
    else
      Keep(section, key);
  }
  // Entries past the new count are not erased. Going from three tracks to two writes MusicSum as 2
  // with MusicList0 and MusicList1; MusicList2 stays in the text, but ReadList stops before it.
  void List(bool changed, const char* section, const char* sumKey, const char* itemKey,
            const std::vector<std::string>& items) {
    PutOrKeep(changed, section, sumKey, std::to_string(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i)
      PutOrKeep(changed, section, IndexedKey(itemKey, static_cast<int>(i)), items[i]);
  }

 private:
  // Both are references, so the two profiles must outlive the writer.
  plat::Profile& out_;
  const plat::Profile& read_;
};

const char* Bit(bool on) { return on ? "1" : "0"; }

}  // namespace

int SettingsValues::FishTotal() const {
  int total = 0;
  for (int count : fish) total += count;
  return total;
}

SettingsForm::SettingsForm(std::string settingsPath, std::string profilePath)
    : settingsPath_(std::move(settingsPath)), profilePath_(std::move(profilePath)) {}

// Takes the text of both files, runs the reading rules on a copy, then derives the control values
// from the result. Any edits in values_ are replaced.
bool SettingsForm::Load() {
  problem_.clear();
  bool settingsReadable = true, profileReadable = true;
  settingsRead_ = settingsPath_.empty() ? "" : FileText(settingsPath_, &settingsReadable);
  profileRead_ = profilePath_.empty() ? "" : FileText(profilePath_, &profileReadable);
  // Save refuses to write while this is false. One unreadable file is enough, and both files then
  // show as defaults, since neither text is used below.
  readable_ = !settingsPath_.empty() && settingsReadable && profileReadable;
  if (settingsPath_.empty()) {
    problem_ =
        "There is no settings folder (check HOME and XDG_CONFIG_HOME): nothing can be saved.";
  } else if (!readable_) {
    // When neither file can be read, the message names the settings file.
    problem_ = (settingsReadable ? profilePath_ : settingsPath_) +
               " cannot be read. It is left as it is, and nothing can be saved over it.";
  }

  // The start-up load's own rules, on a copy of the file that is never saved from here.
  SettingsFile file("");
  // A SettingsFile made with "" starts from the run's in-memory settings, so its text is replaced
  // before the rules see it. Those in-memory settings stay untouched because neither Save nor
  // WriteText is called on it.
  file.Snapshot().SetText(readable_ ? settingsRead_ : "");
  LoadAquariumSettings(file);
  int32_t counts[kSpeciesCount];
  LoadFishNumbers(file, counts);
  // Taken after the rules have run, so it also holds the defaults and the random fish counts given
  // to missing keys. SettingsText later compares against these.
  settings_ = file.Snapshot();
  profile_.SetText(readable_ ? profileRead_ : "");

  SettingsValues v;
  for (int j = 0; j < kSpeciesCount; ++j) v.fish[j] = Clamp(counts[j], 0, kMaxFishEach);
  // The file's number counts down from the maximum: a QIPAONUM of 30 shows as 110 - 30 = 80
  // bubbles. LIGHTQIANGDU is turned round in the same way, 30 showing as 70 per cent light.
  v.bubbles =
      Clamp(kMaxBubbles - plat::ParseInt(settings_.Get(kAquarium, "QIPAONUM")), 0, kMaxBubbles);
  v.light = 100 - Clamp(plat::ParseInt(settings_.Get(kAquarium, "LIGHTQIANGDU")), 0, 100);
  v.backdrop = plat::ParseInt(settings_.Get(kAquarium, "BACKGROUND")) == 0;
  v.ambientVolume = AmbientPercent(plat::ParseInt(settings_.Get(kAquarium, "YINLIANG")));
  // No reading rules fill in profile.ini, so a missing volume is caught here; ParseInt would make
  // it 0, which is silence. The key stays missing in profile_, so a save adds it only once the
  // volume is changed.
  const std::string volume = profile_.Get(kProfileSection, kVolumeKey);
  v.musicVolume =
      Clamp(volume.empty() ? kDefaultMusicVolume : plat::ParseInt(volume), 0, kMaxMusicVolume);
  v.ownMusic = Flag(settings_, kMusic, "OwnMusic");
  // As the player settles several modes: Random over Repeat All over Repeat One.
  v.playMode = Flag(settings_, kMusic, "RandomMusic") ? PlayMode::kRandom
               : Flag(settings_, kMusic, "CycMusic")  ? PlayMode::kRepeatAll
                                                      : PlayMode::kRepeatOne;
  v.playList = ReadList(settings_, kMusic, "MusicSum", "MusicList");
  v.pictures = ReadList(settings_, kImages, "ImageSum", "ImageList");
  v.backdropPicture = settings_.Get(kOwnSection, kBackdropPictureKey);
  // Both copies hold the clamped values, so a clamp alone never makes the form dirty. A Fish0 of
  // 80 shows as 50 in both, while settings_ keeps the text 80 for a save to preserve.
  read_ = v;
  values_ = std::move(v);
  return problem_.empty();
}

void SettingsForm::Revert() { values_ = read_; }

void SettingsForm::Defaults() {
  SettingsFile fresh("");
  // With the text emptied every key is missing, so the rules below supply each default. Only
  // values_ is changed, so Revert can still undo this.
  fresh.Snapshot().SetText("");
  LoadAquariumSettings(fresh);
  int32_t counts[kSpeciesCount];
  LoadFishNumbers(fresh, counts);
  for (int j = 0; j < kSpeciesCount; ++j) values_.fish[j] = counts[j];
  values_.bubbles = kMaxBubbles - plat::ParseInt(fresh.ReadText(kAquarium, "QIPAONUM"));
  values_.light = 100 - plat::ParseInt(fresh.ReadText(kAquarium, "LIGHTQIANGDU"));
  values_.backdrop = plat::ParseInt(fresh.ReadText(kAquarium, "BACKGROUND")) == 0;
  values_.ambientVolume = AmbientPercent(plat::ParseInt(fresh.ReadText(kAquarium, "YINLIANG")));
  values_.musicVolume = kDefaultMusicVolume;
  values_.ownMusic = false;
  values_.playMode = PlayMode::kRepeatOne;
  values_.backdropPicture.clear();
}

// Limits one species only. The total is left to Check, so the counts may pass it while the user is
// still shifting fish between species. An unknown species is ignored.
void SettingsForm::SetFish(int species, int count) {
  if (species >= 0 && species < kSpeciesCount)
    values_.fish[species] = Clamp(count, 0, kMaxFishEach);
}
void SettingsForm::SetBubbles(int bubbles) { values_.bubbles = Clamp(bubbles, 0, kMaxBubbles); }
void SettingsForm::SetLight(int percent) { values_.light = Clamp(percent, 0, 100); }
void SettingsForm::SetBackdrop(bool shown) { values_.backdrop = shown; }
void SettingsForm::SetAmbientVolume(int percent) { values_.ambientVolume = Clamp(percent, 0, 100); }
void SettingsForm::SetMusicVolume(int volume) {
  values_.musicVolume = Clamp(volume, 0, kMaxMusicVolume);
}
void SettingsForm::SetOwnMusic(bool on) { values_.ownMusic = on; }
void SettingsForm::SetPlayMode(PlayMode mode) { values_.playMode = mode; }

std::string SettingsForm::AddTrack(const std::string& path) {
  std::string why = CheckTrackFile(path);
  if (why.empty()) values_.playList.push_back(path);
  return why;
}

std::string SettingsForm::AddPicture(const std::string& path) {
  // The limit is tested first, so a full list is refused without decoding the file.
  if (static_cast<int>(values_.pictures.size()) >= kMaxPictures)
    return "The aquarium takes at most 10 pictures; remove one first.";
  std::string why = CheckPictureFile(path);
  if (why.empty()) values_.pictures.push_back(path);
  return why;
}

namespace {

void RemoveAt(std::vector<std::string>& list, int index) {
  if (index >= 0 && index < static_cast<int>(list.size())) list.erase(list.begin() + index);
}

// Swaps two entries rather than shifting those between: moving index 0 of a, b, c by 2 gives c, b,
// a. Nothing happens when either place is outside the list.
void Move(std::vector<std::string>& list, int index, int delta) {
  const int to = index + delta;
  const int n = static_cast<int>(list.size());
  if (index >= 0 && index < n && to >= 0 && to < n) std::swap(list[index], list[to]);
}

}  // namespace

void SettingsForm::RemoveTrack(int index) { RemoveAt(values_.playList, index); }

void SettingsForm::RemovePicture(int index) {
  RemoveAt(values_.pictures, index);
  const auto& list = values_.pictures;
  // The path is searched for again rather than compared with the removed one, so a picture listed
  // twice stays on the backdrop until its last entry goes.
  if (std::find(list.begin(), list.end(), values_.backdropPicture) == list.end())
    values_.backdropPicture.clear();
}

void SettingsForm::MoveTrack(int index, int delta) { Move(values_.playList, index, delta); }
void SettingsForm::MovePicture(int index, int delta) { Move(values_.pictures, index, delta); }

// A path that is not among the pictures is ignored, and the current choice stays.
void SettingsForm::SetBackdropPicture(const std::string& path) {
  const auto& list = values_.pictures;
  if (path.empty() || std::find(list.begin(), list.end(), path) != list.end())
    values_.backdropPicture = path;
}

namespace {

// A field added to SettingsValues must be compared here too, or Dirty will not notice an edit to
// it.
bool SameValues(const SettingsValues& a, const SettingsValues& b) {
  return std::equal(std::begin(a.fish), std::end(a.fish), std::begin(b.fish)) &&
         a.bubbles == b.bubbles && a.light == b.light && a.backdrop == b.backdrop &&
         a.ambientVolume == b.ambientVolume && a.musicVolume == b.musicVolume &&
         a.ownMusic == b.ownMusic && a.playMode == b.playMode && a.playList == b.playList &&
         a.pictures == b.pictures && a.backdropPicture == b.backdropPicture;
}

bool SameFish(const SettingsValues& a, const SettingsValues& b) {
  return std::equal(std::begin(a.fish), std::end(a.fish), std::begin(b.fish));
}

}  // namespace

bool SettingsForm::Dirty() const { return !SameValues(values_, read_); }

std::string SettingsForm::Check() const {
  // Counts the file already held are the user's own; only new ones must keep the total.
  if (!SameFish(values_, read_) && values_.FishTotal() > kMaxFishTotal)
    return "At most 50 fish swim at once, and the counts add up to " +
           std::to_string(values_.FishTotal()) + ".";
  // A longer list already in the file passes while untouched, but reordering it counts as a change
  // and is then refused.
  if (values_.pictures != read_.pictures &&
      static_cast<int>(values_.pictures.size()) > kMaxPictures)
    return "The aquarium takes at most 10 pictures.";
  return "";
}

// Compares whole texts rather than file times, so a file rewritten with the same content does not
// count as changed.
bool SettingsForm::ChangedOnDisk() const {
  return (!settingsPath_.empty() && FileText(settingsPath_, nullptr) != settingsRead_) ||
         (!profilePath_.empty() && FileText(profilePath_, nullptr) != profileRead_);
}

std::string SettingsForm::SettingsText(const std::string& base) const {
  SettingsFile file("");
  file.Snapshot().SetText(base);
  // The rules run on base first, so missing keys get their defaults, and the form's values go on
  // top afterwards.
  LoadAquariumSettings(file);
  int32_t counts[kSpeciesCount];
  // The counts themselves are not used. A missing count may be drawn here at random and differ
  // from the one on show; Keep then puts back the number held in settings_.
  LoadFishNumbers(file, counts);
  plat::Profile out = file.Snapshot();
  KeyWriter w(out, settings_);
  const SettingsValues& v = values_;
  const SettingsValues& r = read_;
  for (int j = 0; j < kSpeciesCount; ++j)
    w.PutOrKeep(v.fish[j] != r.fish[j], kFish, IndexedKey("Fish", j), std::to_string(v.fish[j]));
  w.PutOrKeep(v.bubbles != r.bubbles, kAquarium, "QIPAONUM",
              std::to_string(kMaxBubbles - v.bubbles));
  w.PutOrKeep(v.light != r.light, kAquarium, "LIGHTQIANGDU", std::to_string(100 - v.light));
  w.PutOrKeep(v.backdrop != r.backdrop, kAquarium, "BACKGROUND", v.backdrop ? "0" : "1");
  // Only a changed volume is converted. An attenuation of 32768 shows as 50 per cent and would
  // turn into 32767 if it were written back from the control.
  w.PutOrKeep(v.ambientVolume != r.ambientVolume, kAquarium, "YINLIANG",
              std::to_string(AmbientAttenuation(v.ambientVolume)));
  w.PutOrKeep(v.ownMusic != r.ownMusic, kMusic, "OwnMusic", Bit(v.ownMusic));
  const bool modeChanged = v.playMode != r.playMode;
  // The three keys are written together, so after a change of mode exactly one of them is 1.
  w.PutOrKeep(modeChanged, kMusic, "RepeatMusic", Bit(v.playMode == PlayMode::kRepeatOne));
  w.PutOrKeep(modeChanged, kMusic, "CycMusic", Bit(v.playMode == PlayMode::kRepeatAll));
  w.PutOrKeep(modeChanged, kMusic, "RandomMusic", Bit(v.playMode == PlayMode::kRandom));
  w.List(v.playList != r.playList, kMusic, "MusicSum", "MusicList", v.playList);
  w.List(v.pictures != r.pictures, kImages, "ImageSum", "ImageList", v.pictures);
  w.PutOrKeep(v.backdropPicture != r.backdropPicture, kOwnSection, kBackdropPictureKey,
              v.backdropPicture);
  return out.Text();
}

std::string SettingsForm::ProfileText(const std::string& base) const {
  plat::Profile out;
  out.SetText(base);
  KeyWriter w(out, profile_);
  w.PutOrKeep(values_.musicVolume != read_.musicVolume, kProfileSection, kVolumeKey,
              std::to_string(values_.musicVolume));
  return out.Text();
}

SettingsForm::SaveResult SettingsForm::Save(bool overwrite) {
  problem_ = Check();
  if (!problem_.empty()) return SaveResult::kInvalid;
  if (!readable_) {
    // Check's empty answer has just replaced the reason for the refusal, so the files are read
    // again to set it anew. This also replaces the values being edited.
    Load();
    return SaveResult::kWriteFailed;
  }
  if (!overwrite && ChangedOnDisk()) return SaveResult::kChangedOnDisk;
  // Reads the file afresh, so the form's keys are laid over what is on disk now and keys it does
  // not manage keep their current text.
  SettingsFile settings(settingsPath_);
  const std::string settingsText = SettingsText(settings.Snapshot().Text());
  // An unchanged text is not written at all. Defaults filled in for missing keys count as a
  // change, even when the user edited nothing.
  if (settingsText != settings.Snapshot().Text()) {
    settings.Snapshot().ReplaceText(settingsText);
    if (!settings.Save()) {
      problem_ = settingsPath_ + " could not be written (is it or its folder read-only?). " +
                 "It is as it was, and your changes are still here.";
      return SaveResult::kWriteFailed;
    }
  }
  plat::Profile profile;
  profile.Load(profilePath_);
  const std::string profileText = ProfileText(profile.Text());
  if (profileText != profile.Text()) {
    profile.ReplaceText(profileText);
    if (!profile.Save()) {
      problem_ = profilePath_ + " could not be written (is it or its folder read-only?). " +
                 "It is as it was, and your changes are still here.";
      return SaveResult::kWriteFailed;
    }
  }
  // Reading back makes the saved state the new baseline: Dirty turns false, and ChangedOnDisk
  // compares with the text just written.
  Load();
  return SaveResult::kSaved;
}

bool SettingsForm::WriteCopy(const std::string& folder) const {
  const std::string own = folder + "/quillfin/";
  // The result is not looked at, since the folder may already exist. Only this last level is
  // created, so the parent must be there.
  mkdir(own.c_str(), 0700);
  plat::Profile settings, profile;
  // Save takes no path, so Load comes first to name the file, although its text is replaced on the
  // next line. That text is built from settings_, not from the user's file on disk.
  settings.Load(own + "QuillfinScrSet.ini");
  settings.ReplaceText(SettingsText(settings_.Text()));
  profile.Load(own + "profile.ini");
  profile.ReplaceText(ProfileText(profile_.Text()));
  return settings.Save() && profile.Save();
}

std::string SettingsForm::CheckTrackFile(const std::string& path) {
  // The path checks come first because they give a more exact reason than a decoder that fails to
  // open the file.
  std::string why = CheckListPath(path);
  if (!why.empty()) return why;
  plat::MediaDecoder decoder;
  if (!decoder.Open(path)) return "It does not play as music: " + decoder.Error() + ".";
  return "";
}

std::string SettingsForm::CheckPictureFile(const std::string& path) {
  std::string why = CheckListPath(path);
  if (!why.empty()) return why;
  DecodedPicture picture;
  // Starts as a refusal, so the message about formats is used unless the decoder reports a fault
  // of its own. The decoded picture is dropped; only the verdict matters.
  PictureDecodeEnd end = PictureDecodeEnd::kRefused;
  if (DecodePictureFile(path, picture, &end)) return "";
  if (end == PictureDecodeEnd::kDecoderFault) return "The picture decoder failed on it.";
  return "It is not a picture the aquarium can show (JPEG, PNG or BMP, at most 8192 pixels a "
         "side).";
}
