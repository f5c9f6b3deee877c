// The settings form against real settings files in a fresh home: what it reads by the reading
// rules, what a save writes (and keeps), the lists and their file checks, and the files it
// cannot read or write.
#include "settings/settings_form.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "../support/bmp_builder.h"
#include "audio_test_support.h"
#include "platform/os/profile.h"
#include "settings_test_support.h"

namespace {

using settings_test::ReadWholeFile;
using settings_test::WriteWholeFile;

// Each test drives a SettingsForm through load, edit, check and save, working on two files in a
// home of its own: the main settings file, and profile.ini, which holds the music volume. Results
// are mostly checked twice, once as raw key text read past the form, and once by loading a second
// form. That matters because several keys are stored the other way round from the value the form
// shows. The lists take only files that pass as real media, so the fixture makes small pictures
// and tracks on demand.
class Form : public ::testing::Test {
 protected:
  std::string Settings() const { return home_.SettingsPath(); }
  std::string ProfileIni() const { return home_.PlatformFolder() + "profile.ini"; }
  // Reads the file afresh at each call and not through the form, so a mistake that the form makes
  // alike in reading and writing still shows.
  std::string Value(const char* section, const std::string& key) const {
    return plat::Profile::ReadString(Settings(), section, key);
  }
  // Each call makes a new form, so Loaded().Values() shows what the file holds now, whatever
  // another form has in memory. The check is an EXPECT because gtest's ASSERT macros cannot be
  // used in a function that returns a value.
  SettingsForm Loaded() {
    SettingsForm form(Settings(), ProfileIni());
    EXPECT_TRUE(form.Load()) << form.Problem();
    return form;
  }
  // Writes a real 24-bit bitmap, every pixel the same colour, since AddPicture looks at the
  // content and not just the name.
  std::string Picture(const std::string& name, int w = 4, int h = 3) {
    const std::string path = home_.File(name);
    const auto bytes = testbmp::Make(w, h, 24, [](int, int) {
      return testbmp::Colour{9, 8, 7, 255};
    });
    WriteBytes(path, std::vector<unsigned char>(bytes.begin(), bytes.end()));
    return path;
  }
  // Has ffmpeg make a short 16-bit PCM file, as AddTrack refuses what does not play. Without a
  // working ffmpeg the tests that use it fail here.
  std::string Track(const std::string& name) {
    const std::string path = home_.File(name);
    EXPECT_TRUE(
        audio_test::MakeWithFfmpeg(audio_test::ToneThenSilence(0.2, 0.4), "-c:a pcm_s16le", path));
    return path;
  }

  TempHome home_;
};

// Every value changed and saved: the keys the program reads hold the new values, everything
// else of the file (comments, unknown keys and sections, the dead keys) is as it was, and a
// second form reads back what the first one wrote.
TEST_F(Form, RoundTripKeepsCommentsAndUnknownKeys) {
  // QIPAONUM counts down from 110, so the 100 here loads as 10 bubbles. The other lines are there
  // to come through the save unchanged.
  const std::string before =
      "; my notes\n"
      "[Aquarium Settings]\n"
      "QIPAONUM=100\n"
      "FOGNONGDU=7\n"
      "Mine=keep me\n"
      "[Elsewhere]\n"
      "x=1\n"
      "; trailing comment\n";
  WriteWholeFile(Settings(), before);
  const std::string track = Track("song.wav");
  const std::string photo = Picture("photo.bmp");
  SettingsForm form = Loaded();
  // The counts run 0, 1, 2, 0 and so on, 9 fish over the ten species, well below the limit of 50
  // that would make the save invalid.
  for (int j = 0; j < kSpeciesCount; ++j) form.SetFish(j, j % 3);
  form.SetBubbles(30);
  form.SetLight(75);
  form.SetBackdrop(false);
  form.SetAmbientVolume(20);
  form.SetMusicVolume(600);
  form.SetOwnMusic(true);
  form.SetPlayMode(PlayMode::kRepeatAll);
  ASSERT_EQ(form.AddTrack(track), "");
  ASSERT_EQ(form.AddPicture(photo), "");
  // Has to follow AddPicture: the form takes only a picture that is already in its list.
  form.SetBackdropPicture(photo);
  ASSERT_TRUE(form.Dirty());
  ASSERT_EQ(form.Save(false), SettingsForm::SaveResult::kSaved) << form.Problem();
  EXPECT_FALSE(form.Dirty());

  const std::string after = ReadWholeFile(Settings());
  // rfind with position 0 matches only at the start of the file, so this also pins the order of
  // the lines. Only the number of QIPAONUM differs: 110 - 30 = 80.
  EXPECT_EQ(
      after.rfind("; my notes\n[Aquarium Settings]\nQIPAONUM=80\nFOGNONGDU=7\nMine=keep me\n", 0),
      0u)
      << after;
  EXPECT_NE(after.find("[Elsewhere]\nx=1\n; trailing comment\n"), std::string::npos) << after;
  // Stored as 100 minus the light: 100 - 75 = 25.
  EXPECT_EQ(Value("Aquarium Settings", "LIGHTQIANGDU"), "25");
  // Also inverted: 1 means the backdrop is hidden.
  EXPECT_EQ(Value("Aquarium Settings", "BACKGROUND"), "1");
  // The ambient volume is stored as the part taken away from full, on a scale of 65535: 65535 *
  // (100 - 20) / 100 = 52428.
  EXPECT_EQ(Value("Aquarium Settings", "YINLIANG"), "52428");
  EXPECT_EQ(Value("Fish Number", "Fish4"), "1");
  EXPECT_EQ(Value("Custom Settings", "OwnMusic"), "1");
  // The form's single play mode is three flags in the file. The save writes the two others as 0,
  // as a Random flag left at 1 would win over this one at the next load.
  EXPECT_EQ(Value("Custom Settings", "CycMusic"), "1");
  EXPECT_EQ(Value("Custom Settings", "RandomMusic"), "0");
  EXPECT_EQ(Value("Custom Settings", "RepeatMusic"), "0");
  EXPECT_EQ(Value("Custom Settings", "MusicSum"), "1");
  EXPECT_EQ(Value("Custom Settings", "MusicList0"), track);
  EXPECT_EQ(Value("Custom Images", "ImageSum"), "1");
  EXPECT_EQ(Value("Custom Images", "ImageList0"), photo);
  EXPECT_EQ(Value("Quillfin", "BackdropPicture"), photo);
  // The music volume is neither inverted nor scaled: 0 to 1000 in both the form and the file.
  EXPECT_EQ(plat::Profile::ReadString(ProfileIni(), "Settings", "Volume"), "600");

  SettingsForm again = Loaded();
  const SettingsValues& v = again.Values();
  EXPECT_EQ(v.bubbles, 30);
  EXPECT_EQ(v.light, 75);
  EXPECT_FALSE(v.backdrop);
  EXPECT_EQ(v.ambientVolume, 20);
  EXPECT_EQ(v.musicVolume, 600);
  EXPECT_TRUE(v.ownMusic);
  EXPECT_EQ(v.playMode, PlayMode::kRepeatAll);
  EXPECT_EQ(v.playList, std::vector<std::string>{track});
  EXPECT_EQ(v.pictures, std::vector<std::string>{photo});
  EXPECT_EQ(v.backdropPicture, photo);
  for (int j = 0; j < kSpeciesCount; ++j) EXPECT_EQ(v.fish[j], j % 3) << j;
}

// What a file holds is read by the program's own rules, each case one file.
struct ReadCase {
  const char* name;
  // The content of the settings file; null means that the file does not exist. The same holds for
  // the profile below.
  const char* text;
  const char* profile;
  // What the form shows, not what the file stores.
  int bubbles, light, ambient, music;
  bool backdrop, ownMusic;
  PlayMode mode;
  // -1 leaves out the exact check, so that only the range from 0 to 50 is tested.
  int fish0;
};

// In the atoi case "40 dim" reads as 40 and gives light 100 - 40 = 60, and "95x" gives 110 - 95 =
// 15 bubbles. Beyond the controls, QIPAONUM=200 would be -90 bubbles and shows as 0, while
// Fish0=80 shows as 50. A light out of range is different: it falls back to the default of 100 and
// not to the nearest end.
const ReadCase kReadCases[] = {
    {"no file: the first start's values", nullptr, nullptr, 10, 100, 50, 1000, true, false,
     PlayMode::kRepeatOne, -1},
    {"light out of range is the default", "[Aquarium Settings]\nLIGHTQIANGDU=-1\n", nullptr, 10,
     100, 50, 1000, true, false, PlayMode::kRepeatOne, -1},
    {"numbers by the atoi rule",
     "[Aquarium Settings]\nLIGHTQIANGDU=40 dim\nYINLIANG=0\nQIPAONUM=  95x\n",
     "[Settings]\nVolume=250\n", 15, 60, 100, 250, true, false, PlayMode::kRepeatOne, -1},
    {"an empty value is missing", "[Aquarium Settings]\nQIPAONUM=\nYINLIANG=65535\n",
     "[Settings]\nVolume=\n", 10, 100, 0, 1000, true, false, PlayMode::kRepeatOne, -1},
    {"beyond the controls shows at their ends",
     "[Aquarium Settings]\nQIPAONUM=200\nYINLIANG=-5\n[Fish Number]\nFish0=80\n",
     "[Settings]\nVolume=5000\n", 0, 100, 100, 1000, true, false, PlayMode::kRepeatOne, 50},
    {"any BACKGROUND but 0 hides the sheet", "[Aquarium Settings]\nBACKGROUND=2\n", nullptr, 10,
     100, 50, 1000, false, false, PlayMode::kRepeatOne, -1},
    {"flags are on only at 1; Random wins",
     "[Custom Settings]\nOwnMusic=2\nRandomMusic=1\nRepeatMusic=1\nCycMusic=1\n", nullptr, 10, 100,
     50, 1000, true, false, PlayMode::kRandom, -1},
    {"Repeat All over Repeat One", "[Custom Settings]\nOwnMusic=1\nRepeatMusic=1\nCycMusic=1\n",
     nullptr, 10, 100, 50, 1000, true, true, PlayMode::kRepeatAll, -1},
};

TEST_F(Form, ReadsByTheProgramsRules) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.name);
    // The cases share one home, so the files of the case before have to go first; otherwise a null
    // text would read the old ones.
    unlink(Settings().c_str());
    unlink(ProfileIni().c_str());
    if (c.text) WriteWholeFile(Settings(), c.text);
    if (c.profile) WriteWholeFile(ProfileIni(), c.profile);
    SettingsForm form = Loaded();
    const SettingsValues& v = form.Values();
    EXPECT_EQ(v.bubbles, c.bubbles);
    EXPECT_EQ(v.light, c.light);
    EXPECT_EQ(v.ambientVolume, c.ambient);
    EXPECT_EQ(v.musicVolume, c.music);
    EXPECT_EQ(v.backdrop, c.backdrop);
    EXPECT_EQ(v.ownMusic, c.ownMusic);
    EXPECT_EQ(v.playMode, c.mode);
    if (c.fish0 >= 0) {
      EXPECT_EQ(v.fish[0], c.fish0);
    }
    for (int count : v.fish) EXPECT_TRUE(count >= 0 && count <= 50) << count;
    // Pulling a value into its control's range while loading does not count as an edit.
    EXPECT_FALSE(form.Dirty());
  }
}

// A value the user left alone stays in the file as it was, even one beyond its control's
// range; the repairs of the start-up load are the only other change.
TEST_F(Form, UntouchedValuesKeepTheirText) {
  // 211 characters, more than the 127 that AddTrack accepts, so the form could not have put this
  // entry there itself.
  const std::string longPath = "/music/" + std::string(200, 'a') + ".mp3";
  WriteWholeFile(Settings(),
                 "[Aquarium Settings]\nShow Water=1\nQIPAONUM=200\nBACKGROUND=2\nYINLIANG=40000.9\n"
                 "[Fish Number]\nFish0=80\nFish1=-3\n"
                 "[Custom Settings]\nMusicSum=2\nMusicList0=" +
                     longPath + "\n");
  WriteWholeFile(ProfileIni(), "[Settings]\nVolume=1500\n");
  SettingsForm form = Loaded();
  // The only edit. Writing back all the shown values as well would turn QIPAONUM=200 into 110 and
  // Fish0=80 into 50.
  form.SetLight(90);
  ASSERT_EQ(form.Save(false), SettingsForm::SaveResult::kSaved) << form.Problem();
  EXPECT_EQ(Value("Aquarium Settings", "LIGHTQIANGDU"), "10");
  EXPECT_EQ(Value("Aquarium Settings", "Show Water"), "0") << "the load's forced value";
  EXPECT_EQ(Value("Aquarium Settings", "QIPAONUM"), "200");
  EXPECT_EQ(Value("Aquarium Settings", "BACKGROUND"), "2");
  EXPECT_EQ(Value("Aquarium Settings", "YINLIANG"), "40000.9");
  EXPECT_EQ(Value("Fish Number", "Fish0"), "80");
  EXPECT_EQ(Value("Fish Number", "Fish1"), "-3");
  EXPECT_NE(ReadWholeFile(Settings()).find(longPath), std::string::npos);
  // Compared whole: the volume of 1500 shows as 1000, yet the file keeps its text.
  EXPECT_EQ(ReadWholeFile(ProfileIni()), "[Settings]\nVolume=1500\n");
}

// Each setter limits its own value at once, but the total over all species is left to Check, and a
// save is refused while Check has a complaint.
TEST_F(Form, SettersKeepRangesAndTheFishTotal) {
  SettingsForm form = Loaded();
  form.SetBubbles(500);
  form.SetLight(-4);
  form.SetAmbientVolume(101);
  form.SetMusicVolume(1001);
  // Limited to 50, which is the whole allowance, so any fish of another species takes the total
  // over it.
  form.SetFish(0, 99);
  form.SetFish(kSpeciesCount, 5);  // no such species: nothing
  EXPECT_EQ(form.Values().bubbles, 110);
  EXPECT_EQ(form.Values().light, 0);
  EXPECT_EQ(form.Values().ambientVolume, 100);
  EXPECT_EQ(form.Values().musicVolume, 1000);
  EXPECT_EQ(form.Values().fish[0], 50);
  EXPECT_NE(form.Check().find("At most 50 fish"), std::string::npos);
  const std::string before = ReadWholeFile(Settings());
  EXPECT_EQ(form.Save(false), SettingsForm::SaveResult::kInvalid);
  EXPECT_EQ(ReadWholeFile(Settings()), before);
  // With the other nine at 0 the total is exactly 50, which is still allowed.
  for (int j = 1; j < kSpeciesCount; ++j) form.SetFish(j, 0);
  EXPECT_EQ(form.Check(), "");
  EXPECT_EQ(form.Save(false), SettingsForm::SaveResult::kSaved);
  EXPECT_EQ(Value("Fish Number", "Fish0"), "50");
  EXPECT_EQ(Value("Fish Number", "Fish9"), "0");
}

// Revert goes back to the loaded values and leaves the form clean. Defaults is an edit like
// others: the form stays dirty until it is saved.
TEST_F(Form, RevertAndDefaults) {
  WriteWholeFile(Settings(), "[Aquarium Settings]\nLIGHTQIANGDU=70\nBACKGROUND=1\n");
  SettingsForm form = Loaded();
  form.SetLight(10);
  form.Revert();
  // The loaded light: 100 - 70 = 30.
  EXPECT_EQ(form.Values().light, 30);
  EXPECT_FALSE(form.Dirty());
  form.Defaults();
  EXPECT_EQ(form.Values().light, 100);
  EXPECT_TRUE(form.Values().backdrop);
  EXPECT_EQ(form.Values().bubbles, 10);
  EXPECT_EQ(form.Values().ambientVolume, 50);
  // Checked as a range, not as fixed counts. Ten species at 3 make 30 at most, so the defaults
  // also keep to the fish total.
  for (int count : form.Values().fish) EXPECT_TRUE(count >= 1 && count <= 3) << count;
  EXPECT_TRUE(form.Dirty());
}

// Picks are checked as the program will use them: a real track and picture are taken, and
// every other kind of pick is refused with its reason, the list unchanged.
TEST_F(Form, ListPicksAreCheckedAndKeptInOrder) {
  const std::string a = Track("a.wav"), b = Track("b.wav");
  // The name looks like music but the content is not, so a check by extension alone would let it
  // in.
  const std::string text = home_.File("notes.mp3");
  WriteWholeFile(text, "not music at all\n");
  // The folder's name alone is over the limit, wherever the home lies. No c.wav is made there, so
  // the length has to be checked before the file is opened, or the reason would be "cannot be
  // opened".
  const std::string longName = home_.Folder(std::string(130, 'x')) + "c.wav";
  SettingsForm form = Loaded();
  struct Refusal {
    std::string path;
    const char* says;
  };
  const Refusal refusals[] = {{text, "does not play"},
                              {home_.File("missing.wav"), "cannot be opened"},
                              {home_.Folder("dir"), "not a plain file"},
                              {longName, "longer than 127"},
                              {"", "No file"}};
  for (const Refusal& r : refusals) {
    // Each path is tried as a track and as a picture. The reasons are the same for both except for
    // the text file, which fails on its content.
    EXPECT_NE(form.AddTrack(r.path).find(r.says), std::string::npos) << r.path;
    const std::string why = form.AddPicture(r.path);
    EXPECT_NE(why.find(r.path == text ? "not a picture" : r.says), std::string::npos) << why;
  }
  EXPECT_TRUE(form.Values().playList.empty());
  EXPECT_TRUE(form.Values().pictures.empty());
  // A track that plays is still no picture.
  EXPECT_NE(form.AddPicture(a).find("not a picture"), std::string::npos);

  ASSERT_EQ(form.AddTrack(a), "");
  ASSERT_EQ(form.AddTrack(b), "");
  // Takes an index and a step: from a, b this gives b, a. A step past the end of the list changes
  // nothing.
  form.MoveTrack(1, -1);
  form.MoveTrack(0, -1);  // already first
  EXPECT_EQ(form.Values().playList, (std::vector<std::string>{b, a}));
  form.RemoveTrack(0);
  EXPECT_EQ(form.Values().playList, std::vector<std::string>{a});

  std::vector<std::string> pictures;
  for (int i = 0; i < 10; ++i) {
    pictures.push_back(Picture("p" + std::to_string(i) + ".bmp"));
    ASSERT_EQ(form.AddPicture(pictures.back()), "") << i;
  }
  // A good picture, so only the full list can be the reason for refusing it.
  EXPECT_NE(form.AddPicture(Picture("eleventh.bmp")).find("at most 10"), std::string::npos);
  form.SetBackdropPicture(pictures[3]);
  form.SetBackdropPicture(home_.File("not-listed.bmp"));  // refused: not one of the list
  EXPECT_EQ(form.Values().backdropPicture, pictures[3]);
  // Swaps the fourth and fifth pictures. The chosen one is now at index 4, which is the one
  // removed below.
  form.MovePicture(3, 1);
  EXPECT_EQ(form.Values().backdropPicture, pictures[3]) << "the choice follows the picture";
  form.RemovePicture(4);
  EXPECT_EQ(form.Values().backdropPicture, "") << "its picture went: the built-in reef";
  ASSERT_EQ(form.Save(false), SettingsForm::SaveResult::kSaved) << form.Problem();
  // Nine of the ten are left, and the entries close up: the picture that was at index 4 is now
  // ImageList3.
  EXPECT_EQ(Value("Custom Images", "ImageSum"), "9");
  EXPECT_EQ(Value("Custom Images", "ImageList3"), pictures[4]);
  EXPECT_EQ(Value("Custom Settings", "MusicSum"), "1");
  EXPECT_EQ(Loaded().Values().pictures, form.Values().pictures);

  // Shorter lists: the count says how many entries count.
  form.RemovePicture(0);
  form.RemoveTrack(0);
  ASSERT_EQ(form.Save(false), SettingsForm::SaveResult::kSaved);
  EXPECT_EQ(Loaded().Values().pictures.size(), 8u);
  EXPECT_TRUE(Loaded().Values().playList.empty());
}

// The Fish Settings dialog of a running aquarium writes the file while the form is open: the
// save notices, writes nothing, and overwrites only when told, keeping what it does not manage.
TEST_F(Form, AFileChangedOnDiskIsOnlyOverwrittenWhenTold) {
  WriteWholeFile(Settings(), "[Fish Number]\nFish0=1\n");
  SettingsForm form = Loaded();
  form.SetLight(50);
  EXPECT_FALSE(form.ChangedOnDisk());
  // Two changes from outside: one to a key that the form manages, one to a key that it does not
  // know.
  plat::Profile::WriteString(Settings(), "Fish Number", "Fish0", "7");
  plat::Profile::WriteString(Settings(), "Other", "added", "yes");
  const std::string changed = ReadWholeFile(Settings());
  EXPECT_TRUE(form.ChangedOnDisk());
  EXPECT_EQ(form.Save(false), SettingsForm::SaveResult::kChangedOnDisk);
  EXPECT_EQ(ReadWholeFile(Settings()), changed);
  // Told to overwrite, the form writes its own Fish0 of 1 over the 7 on disk, although no setter
  // touched it.
  ASSERT_EQ(form.Save(true), SettingsForm::SaveResult::kSaved);
  EXPECT_EQ(Value("Fish Number", "Fish0"), "1") << "the window's value";
  EXPECT_EQ(Value("Aquarium Settings", "LIGHTQIANGDU"), "50");
  EXPECT_EQ(Value("Other", "added"), "yes");
  // The save takes its own result as the new state to compare with, or the next save would be
  // refused for the form's own write.
  EXPECT_FALSE(form.ChangedOnDisk());

  // Reloading instead takes the file's values.
  plat::Profile::WriteString(Settings(), "Fish Number", "Fish0", "9");
  EXPECT_TRUE(form.ChangedOnDisk());
  // Load can be called again on the same form, and replaces the values it held.
  ASSERT_TRUE(form.Load());
  EXPECT_EQ(form.Values().fish[0], 9);
}

// A file that cannot be written or read: the save says so, the file is whole, and the
// window's values are still there to save elsewhere or later.
TEST_F(Form, UnwritableAndUnreadableFilesLoseNothing) {
  WriteWholeFile(Settings(), "[Aquarium Settings]\nLIGHTQIANGDU=20\n; mine\n");
  // The child gives up root and then changes file modes, which only a file's owner may do.
  home_.GiveToNobody();
  // Root is not held back by file modes, so this runs in a child that can drop it for good. A
  // failed EXPECT in the child would not reach this process, so each step has its own exit code
  // from 10 to 18, and 0 means that all passed.
  const int status = settings_test::RunInChild([&] {
    if (!settings_test::DropRootInChild()) return 10;
    SettingsForm form(Settings(), ProfileIni());
    if (!form.Load()) return 11;
    form.SetLight(10);
    // Set after the load, so that only the save meets them. The folder's mode stops a new file
    // being put in place of the old one, and the file's mode stops writing into it.
    chmod(home_.PlatformFolder().c_str(), 0500);
    chmod(Settings().c_str(), 0400);
    if (form.Save(true) != SettingsForm::SaveResult::kWriteFailed) return 12;
    if (form.Problem().find("could not be written") == std::string::npos) return 13;
    // A failed save must not mark the edits as saved, or they could not be tried again.
    if (!form.Dirty() || form.Values().light != 10) return 14;
    if (ReadWholeFile(Settings()) != "[Aquarium Settings]\nLIGHTQIANGDU=20\n; mine\n") return 15;
    chmod(Settings().c_str(), 0000);
    SettingsForm blind(Settings(), ProfileIni());
    if (blind.Load()) return 16;
    if (blind.Problem().find("cannot be read") == std::string::npos) return 17;
    blind.SetLight(5);
    // Even when told to overwrite, a form that never read the file must not replace it, as it does
    // not know what would be lost.
    if (blind.Save(true) != SettingsForm::SaveResult::kWriteFailed) return 18;
    return 0;
  });
  // The exit code means something only if the child ended by itself and not by a signal.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadWholeFile(Settings()), "[Aquarium Settings]\nLIGHTQIANGDU=20\n; mine\n");
}

// The preview's copy: the values as edited in a folder of its own, the user's file untouched.
TEST_F(Form, WriteCopyLeavesTheUsersFileAlone) {
  WriteWholeFile(Settings(), "[Aquarium Settings]\nLIGHTQIANGDU=20\n");
  const std::string before = ReadWholeFile(Settings());
  SettingsForm form = Loaded();
  form.SetLight(40);
  form.SetMusicVolume(300);
  // Folder gives a path that ends in a slash, and the copy's paths below rely on it.
  const std::string copy = home_.Folder("preview");
  // Both files go into a quillfin folder below the given one, with the unsaved edits in them: a
  // light of 40 is stored as 60.
  ASSERT_TRUE(form.WriteCopy(copy));
  EXPECT_EQ(plat::Profile::ReadString(copy + "quillfin/QuillfinScrSet.ini", "Aquarium Settings",
                                      "LIGHTQIANGDU"),
            "60");
  EXPECT_EQ(plat::Profile::ReadString(copy + "quillfin/profile.ini", "Settings", "Volume"), "300");
  EXPECT_EQ(ReadWholeFile(Settings()), before);
  // The user had no profile.ini. One appearing here would mean that the preview's music volume had
  // gone to the user's own folder.
  EXPECT_FALSE(settings_test::ListFolder(home_.PlatformFolder()).find("profile.ini") !=
               std::string::npos);
}

}  // namespace
