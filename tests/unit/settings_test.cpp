// LoadSettings, the section helpers and the application profile against real files in a
// fresh home folder.
#include "settings/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>
#include <string>
#include <vector>

#include "fish/population.h"
#include "platform/os/profile.h"
#include "settings/app_profile.h"
#include "settings/settings_file.h"
#include "settings_test_support.h"

namespace {

using settings_test::ReadWholeFile;
using settings_test::RunInChild;
using settings_test::WriteWholeFile;

// Values no load can produce, so a value the load forgot to set shows.
void ScrambleValues() {
  // The braced list gives the loop one pointer type, so each global named here has to be a plain
  // int. A new int setting belongs in this list too, or a later load could pass a test on the
  // value an earlier one left.
  for (int* v : {&Show_Water,         &Show_Light,        &Show_Terra,   &FRONT_GUDING,
                 &FRONTCOLOR,         &FRONT_MANJIANBIAN, &FRONT_COLOR1, &FRONT_COLOR2,
                 &FRONT_AUTOJIANBIAN, &CHECK_LOCKFORE,    &BACK_GUDING,  &BACKCOLOR,
                 &BACK_MANJIANBIAN,   &BACK_COLOR1,       &BACK_COLOR2,  &BACK_AUTOJIANBIAN,
                 &CHECK_LOCKBACK,     &YINLIANG,          &QIPAONUM,     &BACKGROUND,
                 &FOGNONGDU,          &LIGHTQIANGDU,      &CHECK_VIEWS,  &VIEWSLEFTRIGHT,
                 &VIEWSNEARFAR}) {
    *v = -777;
  }
  // The half cannot come out of a load that cuts rotations to whole numbers, as the cases 1.75 to
  // 1 and -3.9 to -3 below expect.
  LOCKFORE_ROT = LOCKBACK_ROT = -777.5f;
  for (int j = 0; j < kSpeciesCount; ++j) g_nFishCount[j] = -777;
}

// Goes through plat::Profile with an explicit path, not through the globals or an open
// SettingsFile, so an expectation on it concerns the file and not values held in memory.
std::string FileValue(const std::string& path, const char* section, const char* key) {
  return plat::Profile::ReadString(path, section, key);
}

// Compared byte for byte, so the order of the lines counts. TheUsersOtherTextSurvivesTheStart also
// cuts this text into lines after skipping the header, which needs a line end after each entry,
// the last one included.
const char kDefaultSection[] =
    "[Aquarium Settings]\n"
    "Show Water=0\n"
    "Show Light=0\n"
    "Show Terra=1\n"
    "FRONT GUDING=1\n"
    "FRONTCOLOR=16777215\n"
    "FRONT MANJIANBIAN=0\n"
    "FRONT COLOR1=16777215\n"
    "FRONT COLOR2=16777215\n"
    "FRONT AUTOJIANBIAN=0\n"
    "CHECK LOCKFORE=0\n"
    "LOCKFORE ROT=0\n"
    "BACK GUDING=1\n"
    "BACKCOLOR=0\n"
    "BACK MANJIANBIAN=0\n"
    "BACK COLOR1=65280\n"
    "BACK COLOR2=0\n"
    "BACK AUTOJIANBIAN=0\n"
    "CHECK LOCKBACK=0\n"
    "LOCKBACK ROT=0\n"
    "YINLIANG=32767.5\n"
    "QIPAONUM=100\n"
    "BACKGROUND=0\n"
    "FOGNONGDU=25\n"
    "LIGHTQIANGDU=0\n"
    "CHECK VIEWS=1\n"
    "VIEWSLEFTRIGHT=0\n"
    "VIEWSNEARFAR=0\n";

// The in-memory side of kDefaultSection. Fish counts are left out because the first start draws
// them at random; callers check those by range.
void ExpectDefaultValues() {
  EXPECT_EQ(Show_Water, 0);
  EXPECT_EQ(Show_Light, 0);
  EXPECT_EQ(Show_Terra, 1);
  EXPECT_EQ(FRONT_GUDING, 1);
  EXPECT_EQ(FRONTCOLOR, 16777215);
  EXPECT_EQ(FRONT_MANJIANBIAN, 0);
  EXPECT_EQ(FRONT_COLOR1, 16777215);
  EXPECT_EQ(FRONT_COLOR2, 16777215);
  EXPECT_EQ(FRONT_AUTOJIANBIAN, 0);
  EXPECT_EQ(CHECK_LOCKFORE, 0);
  EXPECT_EQ(LOCKFORE_ROT, 0.0f);
  EXPECT_EQ(BACK_GUDING, 1);
  EXPECT_EQ(BACKCOLOR, 0);
  EXPECT_EQ(BACK_MANJIANBIAN, 0);
  EXPECT_EQ(BACK_COLOR1, 65280);
  EXPECT_EQ(BACK_COLOR2, 0);
  EXPECT_EQ(BACK_AUTOJIANBIAN, 0);
  EXPECT_EQ(CHECK_LOCKBACK, 0);
  EXPECT_EQ(LOCKBACK_ROT, 0.0f);
  // The default text is 32767.5 and the int keeps its whole part, so this is the one default whose
  // text and value differ.
  EXPECT_EQ(YINLIANG, 32767);
  EXPECT_EQ(QIPAONUM, 100);
  EXPECT_EQ(BACKGROUND, 0);
  EXPECT_EQ(FOGNONGDU, 25);
  EXPECT_EQ(LIGHTQIANGDU, 0);
  EXPECT_EQ(CHECK_VIEWS, 1);
  EXPECT_EQ(VIEWSLEFTRIGHT, 0);
  EXPECT_EQ(VIEWSNEARFAR, 0);
}

// Each test gets its own temporary home and so starts without a settings file unless it writes one
// at path_.
class Settings : public ::testing::Test {
 protected:
  // The settings are globals shared by all tests in the process. Scrambling them before each body
  // keeps an earlier test's load from satisfying a later expectation.
  void SetUp() override { ScrambleValues(); }
  TempHome home_;
  // Built from home_, so it has to stay declared after it: members are initialised in the order of
  // their declaration.
  std::string path_ = home_.SettingsPath();
};

TEST_F(Settings, TheFirstStartWritesEveryDefaultInOrder) {
  // Stops here when the program would use another path, because the file checks below would then
  // look in the wrong place.
  ASSERT_EQ(SettingsFilePath(), path_);
  LoadSettings();
  ExpectDefaultValues();
  // The random counts cannot be known beforehand, so the expected text is completed from memory,
  // which ties each FishN line to the count the run really uses.
  std::string expected = std::string(kDefaultSection) + "\n[Fish Number]\n";
  for (int j = 0; j < kSpeciesCount; ++j) {
    EXPECT_GE(g_nFishCount[j], 1) << j;
    EXPECT_LE(g_nFishCount[j], 3) << j;
    expected += "Fish" + std::to_string(j) + "=" + std::to_string(g_nFishCount[j]) + "\n";
  }
  EXPECT_EQ(ReadWholeFile(path_), expected);

  // The next start reads the same values and has nothing to write.
  struct stat before, after;
  // Taken after the first load for comparison with the inode after the second. A save that renames
  // a new file into place changes the inode even when the text stays the same, which comparing
  // contents would miss.
  ASSERT_EQ(stat(path_.c_str(), &before), 0);
  int32_t counts[kSpeciesCount];
  // Kept aside because the scramble overwrites them. The second load has to bring back these
  // counts from the file instead of drawing new ones.
  std::copy(g_nFishCount, g_nFishCount + kSpeciesCount, counts);
  ScrambleValues();
  LoadSettings();
  ExpectDefaultValues();
  EXPECT_TRUE(std::equal(counts, counts + kSpeciesCount, g_nFishCount));
  ASSERT_EQ(stat(path_.c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(ReadWholeFile(path_), expected);
}

TEST_F(Settings, StoredValuesAreTakenCheckedOrForcedByKey) {
  // One stored text with its two outcomes, the value in memory and the text left in the file. They
  // are separate because a load may convert a value without rewriting it: Fish3=80 counts as 50
  // while the file keeps 80.
  struct Case {
    const char* section;
    const char* key;
    const char* stored;
    // A lambda without captures converts to this pointer, so int and float settings fit one table.
    // It is called after the load, and a double holds any 32-bit int exactly, so the comparison
    // needs no tolerance.
    double (*inMemory)();
    double expected;
    const char* inFile;  // what the file holds afterwards
  } cases[] = {
      {"Aquarium Settings", "Show Water", "1", [] { return double(Show_Water); }, 0, "0"},
      {"Aquarium Settings", "Show Light", "7", [] { return double(Show_Light); }, 0, "0"},
      {"Aquarium Settings", "Show Terra", "0", [] { return double(Show_Terra); }, 1, "1"},
      {"Aquarium Settings", "BACK GUDING", "0", [] { return double(BACK_GUDING); }, 1, "1"},
      {"Aquarium Settings", "BACKCOLOR", "255", [] { return double(BACKCOLOR); }, 0, "0"},
      {"Aquarium Settings", "BACK AUTOJIANBIAN", "1", [] { return double(BACK_AUTOJIANBIAN); }, 0,
       "0"},
      {"Aquarium Settings", "FOGNONGDU", "30", [] { return double(FOGNONGDU); }, 25, "25"},
      {"Aquarium Settings", "FOGNONGDU", "-1", [] { return double(FOGNONGDU); }, 25, "25"},
      {"Aquarium Settings", "FOGNONGDU", "0", [] { return double(FOGNONGDU); }, 0, "0"},
      {"Aquarium Settings", "LIGHTQIANGDU", "-1", [] { return double(LIGHTQIANGDU); }, 0, "0"},
      {"Aquarium Settings", "LIGHTQIANGDU", "101", [] { return double(LIGHTQIANGDU); }, 0, "0"},
      {"Aquarium Settings", "LIGHTQIANGDU", "100", [] { return double(LIGHTQIANGDU); }, 100, "100"},
      {"Aquarium Settings", "LIGHTQIANGDU", "bright", [] { return double(LIGHTQIANGDU); }, 0,
       "bright"},
      {"Aquarium Settings", "YINLIANG", "32767.5", [] { return double(YINLIANG); }, 32767,
       "32767.5"},
      {"Aquarium Settings", "YINLIANG", "  40000 dB", [] { return double(YINLIANG); }, 40000,
       "40000 dB"},
      {"Aquarium Settings", "LOCKBACK ROT", "1.75", [] { return double(LOCKBACK_ROT); }, 1.0,
       "1.75"},
      {"Aquarium Settings", "LOCKFORE ROT", "-3.9", [] { return double(LOCKFORE_ROT); }, -3.0,
       "-3.9"},
      {"Aquarium Settings", "QIPAONUM", "", [] { return double(QIPAONUM); }, 100, "100"},
      {"Aquarium Settings", "QIPAONUM", "12", [] { return double(QIPAONUM); }, 12, "12"},
      {"Aquarium Settings", "BACK COLOR1", "255", [] { return double(BACK_COLOR1); }, 255, "255"},
      {"Aquarium Settings", "BACKGROUND", "99999999999", [] { return double(BACKGROUND); },
       2147483647, "99999999999"},
      {"Fish Number", "Fish3", "80", [] { return double(g_nFishCount[3]); }, 50, "80"},
      {"Fish Number", "Fish4", "-2", [] { return double(g_nFishCount[4]); }, -2, "-2"},
      {"Fish Number", "Fish5", "50", [] { return double(g_nFishCount[5]); }, 50, "50"},
      {"Fish Number", "Fish6", "0", [] { return double(g_nFishCount[6]); }, 0, "0"},
  };
  // Three outcomes are told apart. FOGNONGDU=30 is replaced by 25 in memory and file,
  // LIGHTQIANGDU=bright counts as 0 but keeps its text, and Show Terra=0 is forced back to 1 in
  // both.
  for (const Case& c : cases) {
    std::string line = std::string(c.key) + "=" + c.stored + "\n";
    bool fish = std::string(c.section) == "Fish Number";
    // Both section headers are written but just one of them gets the line, so the load also has to
    // fill in all the other keys around the one under test.
    WriteWholeFile(path_, "[Aquarium Settings]\n" + (fish ? "" : line) + "\n[Fish Number]\n" +
                              (fish ? line : ""));
    ScrambleValues();
    LoadSettings();
    std::string what = std::string(c.key) + "=" + c.stored;
    EXPECT_EQ(c.inMemory(), c.expected) << what;
    // This is the value as Profile reads it, without leading blanks, which is why the stored "
    // 40000 dB" is expected back as "40000 dB".
    EXPECT_EQ(FileValue(path_, c.section, c.key), c.inFile) << what;
  }
}

// Each key the start takes otherwise than the file has it is named, in file order, with what
// the run uses; values taken as written, missing keys and the defaults' own texts are not.
TEST_F(Settings, KeysTakenOtherwiseThanWrittenAreNamed) {
  struct Case {
    const char* aquarium;  // lines of "Aquarium Settings"
    const char* fish;      // lines of "Fish Number"
    // The order is that of the default section, not of the lines in the file: QIPAONUM=200 stands
    // before YINLIANG=70000 in its case, yet the YINLIANG note is expected first.
    std::vector<std::string> notes;
  } cases[] = {
      {"", "", {}},
      {"YINLIANG=32767.5\nQIPAONUM=100\nFOGNONGDU=25\nLIGHTQIANGDU=0\nShow Terra=1\n",
       "Fish0=3\nFish1=50\nFish2=0\n",
       {}},
      {"QIPAONUM=-50\n",
       "Fish0=999\n",
       {"QIPAONUM=-50 is out of range 0..110; using 0 (110 bubbles a column)",
        "Fish0=999 is more than 50; using 50"}},
      {"QIPAONUM=200\nYINLIANG=70000\n",
       "",
       {"YINLIANG=70000 is out of range 0..65535; it counts as 4464 (modulo 65536)",
        "QIPAONUM=200 is out of range 0..110; using 110 (0 bubbles a column)"}},
      {"LIGHTQIANGDU=150\nFOGNONGDU=-3\n",
       "",
       {"FOGNONGDU=-3 is out of range 0..25; using 25",
        "LIGHTQIANGDU=150 is out of range 0..100; using 0"}},
      {"LIGHTQIANGDU=bright\nBACK COLOR1=green\nYINLIANG=  40000 dB\n",
       "Fish4=many\nFish5=-2\n",
       {"BACK COLOR1=green is not a number; using 0",
        "LIGHTQIANGDU=bright is not a number; using 0", "Fish4=many is not a number; using 0",
        "Fish5=-2 is below 0; using 0"}},
      {"Show Water=1\nShow Terra=0\nBACKCOLOR=255\nBACK AUTOJIANBIAN=yes\nBACK GUDING=1\n",
       "",
       {"Show Water=1 is not used; always 0", "Show Terra=0 is not used; always 1",
        "BACKCOLOR=255 is not used; always 0", "BACK AUTOJIANBIAN=yes is not used; always 0"}},
  };
  // Numbers behind the notes: 70000 - 65536 = 4464 for YINLIANG, and QIPAONUM runs backwards, with
  // 0 giving 110 bubbles a column and 110 giving none. BACK GUDING=1 gets no note because it
  // equals its forced value.
  for (const Case& c : cases) {
    const std::string file =
        std::string("[Aquarium Settings]\n") + c.aquarium + "[Fish Number]\n" + c.fish;
    WriteWholeFile(path_, file);
    ScrambleValues();
    // Capturing has to start just before the load; GetCapturedStderr ends it, so each round sees
    // the output of its own load.
    testing::internal::CaptureStderr();
    LoadSettings();
    const std::string said = testing::internal::GetCapturedStderr();
    // The list has to match exactly, so notes left over from the previous round would show here as
    // extra entries.
    EXPECT_EQ(SettingsNotes(), c.notes) << file;
    std::string lines;
    for (const std::string& note : c.notes) lines += "quillfin: QuillfinScrSet.ini: " + note + "\n";
    // The same notes by their second route, one prefixed line each. Comparing the whole capture
    // also catches any other output, and the cases without notes have to be silent.
    EXPECT_EQ(said, lines) << file;
  }
  // The next start has nothing to say of the keys it rewrote.
  LoadSettings();
  // Depends on which case comes last: its keys are forced ones, which the load rewrites with their
  // fixed values. A last case with LIGHTQIANGDU=bright, whose text stays in the file, would not
  // leave this list empty.
  EXPECT_EQ(SettingsNotes(), std::vector<std::string>{});
}

TEST_F(Settings, AnEmptyFishCountIsFilledAtRandomAndWritten) {
  // A key with nothing after the equals sign is treated as missing and gets a random count, unlike
  // Fish4=many above, which reads as 0. Fish1 shows that a filled neighbour is left alone.
  WriteWholeFile(path_, "[Fish Number]\nFish0=\nFish1=4\n");
  LoadSettings();
  EXPECT_GE(g_nFishCount[0], 1);
  EXPECT_LE(g_nFishCount[0], 3);
  EXPECT_EQ(FileValue(path_, "Fish Number", "Fish0"), std::to_string(g_nFishCount[0]));
  EXPECT_EQ(g_nFishCount[1], 4);
}

TEST_F(Settings, TheUsersOtherTextSurvivesTheStart) {
  // The text mixes what a hand-edited file may hold: CRLF line ends, a line that is no key, a
  // section and a key in lower case, blanks around an equals sign, and a last line without a line
  // end.
  const std::string before =
      "; my aquarium\r\n"
      "[Custom Settings]\r\n"
      "OwnMusic=1\r\n"
      "MusicSum=1\r\n"
      "MusicList0=/home/me/music/a b.mp3\r\n"
      "a line only I understand\r\n"
      "\r\n"
      "[aquarium settings]\r\n"
      "qipaonum = 20\r\n"
      "Show Water=1\r\n"
      "[Custom Images]\r\n"
      "ImageSum=0";
  WriteWholeFile(path_, before);
  LoadSettings();
  EXPECT_EQ(QIPAONUM, 20);
  EXPECT_EQ(Show_Water, 0);
  std::string after = ReadWholeFile(path_);
  // The start only changed Show Water and added keys; everything else is where it was.
  std::string expected = before;
  // 12 is the length of "Show Water=1". The replacement is equally long, so nothing after it
  // moves.
  expected.replace(expected.find("Show Water=1"), 12, "Show Water=0");
  // 14 is the 12 characters of the entry plus CR and LF. Missing keys are expected here, after the
  // section's last entry and before [Custom Images].
  std::size_t keys = expected.find("Show Water=0\r\n") + 14;
  std::string section = kDefaultSection;
  std::string added;
  // Starts behind the header line and collects the default lines the file lacks. QIPAONUM and Show
  // Water are skipped since the file has them, the former as "qipaonum", so a second entry for
  // either would fail the test. The added lines end in CRLF like the rest of the file.
  for (std::size_t pos = section.find('\n') + 1; pos < section.size();) {
    std::size_t end = section.find('\n', pos);
    std::string line = section.substr(pos, end - pos);
    // rfind with position 0 can match just at the start of the line, which makes it a test for a
    // prefix.
    if (line.rfind("QIPAONUM", 0) != 0 && line.rfind("Show Water", 0) != 0) added += line + "\r\n";
    pos = end + 1;
  }
  expected.insert(keys, added);
  // Compares the leading part alone, because the random fish counts follow it. It asserts because
  // the next check cuts the text at expected.size(), which is meaningful just when this part
  // matched.
  ASSERT_EQ(after.compare(0, expected.size(), expected), 0) << after;
  // 19 characters: a CRLF that ends the unfinished "ImageSum=0" line, a CRLF for the blank line,
  // the 13 of the header, and its own CRLF.
  EXPECT_EQ(after.substr(expected.size(), 19), "\r\n\r\n[Fish Number]\r\n");
  EXPECT_EQ(SettingsFile(path_).ReadText("Custom Settings", "MusicList0"),
            "/home/me/music/a b.mp3");
}

TEST_F(Settings, AMegabyteOfJunkIsReadAndKept) {
  // The fixed seed produces the same junk on each run, so a failure can be repeated.
  std::mt19937 rng(3);
  std::string junk(1 << 20, '\0');
  for (char& c : junk) c = static_cast<char>(rng() & 0xff);
  // The line end before the header closes whatever line the junk stopped in; without it the header
  // could become the tail of a junk line and not be recognised.
  WriteWholeFile(path_, junk + "\n[Aquarium Settings]\nQIPAONUM=7\n");
  LoadSettings();
  EXPECT_EQ(QIPAONUM, 7);
  EXPECT_EQ(FOGNONGDU, 25);
  std::string after = ReadWholeFile(path_);
  // Compared by length, since the junk may contain zero bytes that would end a C string early.
  EXPECT_EQ(after.compare(0, junk.size(), junk), 0);
  EXPECT_EQ(FileValue(path_, "Aquarium Settings", "VIEWSNEARFAR"), "0");
}

TEST_F(Settings, AFileThatCannotBeWrittenStillGivesTheValues) {
  const std::string old = "[Aquarium Settings]\nQIPAONUM=12\nShow Water=1\n";
  WriteWholeFile(path_, old);
  // Comes before the modes are narrowed. They admit the owner alone, so a child that has become
  // "nobody" has to own the file to read QIPAONUM=12 from it.
  home_.GiveToNobody();
  // Both modes are needed: 0500 on the folder prevents creating a file there or renaming one into
  // place, and 0400 on the file prevents writing it directly.
  chmod(home_.PlatformFolder().c_str(), 0500);
  chmod(path_.c_str(), 0400);
  // Giving up root cannot be undone, so it happens in a child. The globals loaded there do not
  // reach this process, so the child judges them itself and answers by exit code: 0 for right, 1
  // for wrong, 77 when root could not be dropped.
  int status = RunInChild([] {
    if (!settings_test::DropRootInChild()) return 77;
    ScrambleValues();
    LoadSettings();
    // Covers each source of a value: 12 from the file, 0 forced over the stored 1, and two
    // defaults for missing keys.
    bool fine = QIPAONUM == 12 && Show_Water == 0 && FOGNONGDU == 25 && YINLIANG == 32767;
    for (int j = 0; j < kSpeciesCount; ++j) fine = fine && g_nFishCount[j] >= 1;
    return fine ? 0 : 1;
  });
  // Restored before the first assertion, as a failed one leaves the test at once and the folder
  // would stay read-only for the clean-up.
  chmod(home_.PlatformFolder().c_str(), 0700);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot give up root";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadWholeFile(path_), old);
}

TEST_F(Settings, ASettingsPathThatIsAFolderGivesTheDefaults) {
  // A folder in the file's place can neither be read as settings nor be overwritten by them, so
  // the load has to go on with defaults and leave it standing.
  ASSERT_EQ(mkdir(path_.c_str(), 0700), 0);
  LoadSettings();
  ExpectDefaultValues();
  for (int j = 0; j < kSpeciesCount; ++j) EXPECT_GE(g_nFishCount[j], 1);
  struct stat st;
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(Settings, SettingsFileReadsOneParseAndWritesThrough) {
  WriteWholeFile(path_,
                 "[Custom Settings]\nMusicSum=2\nMusicList0=" + std::string(200, 'p') + "\n");
  SettingsFile file;
  EXPECT_EQ(file.Path(), path_);
  EXPECT_EQ(file.ReadInt("Custom Settings", "MusicSum"), 2);
  // ReadText cuts a value to 127 characters, so the 200 stored ones come back shortened.
  EXPECT_EQ(file.ReadText("Custom Settings", IndexedKey("MusicList", 0).c_str()),
            std::string(127, 'p'));
  // Missing keys read as empty text and as 0, with no error to tell them from a stored empty text
  // or zero.
  EXPECT_EQ(file.ReadText("Custom Settings", "MusicList1"), "");
  EXPECT_EQ(file.ReadInt("Custom Images", "ImageSum"), 0);

  // Someone edits the file while it is open: the write keeps that edit.
  WriteWholeFile(path_, ReadWholeFile(path_) + "[Other]\nmine=1\n");
  // The object parsed the file before [Other] was added, so writing back its old parse would lose
  // that section. The 80 also shows that the limit of 50 belongs to LoadSettings and not to this
  // class.
  EXPECT_TRUE(file.WriteInt("Fish Number", IndexedKey("Fish", 9).c_str(), 80));
  EXPECT_EQ(file.ReadInt("Fish Number", "Fish9"), 80);
  EXPECT_EQ(FileValue(path_, "Fish Number", "Fish9"), "80");
  EXPECT_EQ(FileValue(path_, "Other", "mine"), "1");
}

// Without a platform folder there is no settings file, and the folder the program was started
// in (writable, holding a settings file of the user's) is neither read nor written: the start
// takes the defaults, and the run's settings, kept in memory, serve the later readers and
// writers. The user is told once.
TEST_F(Settings, NoPlatformFolderKeepsTheSettingsInMemoryOnly) {
  settings_test::NoPlatformFolder none(home_);
  // An empty Cwd() would turn the path below into one at the file system's root.
  ASSERT_FALSE(none.Cwd().empty());
  const std::string users = "[Aquarium Settings]\nQIPAONUM=7\n[Fish Number]\nFish3=9\n";
  WriteWholeFile(none.Cwd() + "/QuillfinScrSet.ini", users);
  // Spans the load and the later reads and writes, so a second report from any of them would be
  // counted below.
  testing::internal::CaptureStderr();
  LoadSettings();
  SettingsFile file;
  EXPECT_EQ(file.Path(), "");
  ExpectDefaultValues();
  EXPECT_EQ(file.ReadText("Aquarium Settings", "QIPAONUM"), "100");
  for (int j = 0; j < kSpeciesCount; ++j) {
    const int kept = file.ReadInt("Fish Number", IndexedKey("Fish", j).c_str());
    // The store keeps the count as written while the load caps it, so the comparison applies the
    // same cap: a stored 80 would have to match a count of 50.
    EXPECT_EQ(g_nFishCount[j], kept > 50 ? 50 : kept) << j;
    EXPECT_GE(g_nFishCount[j], 0) << j;
  }
  EXPECT_FALSE(file.WriteInt("Fish Number", "Fish3", 42)) << "nothing was stored";
  // A new object sees the 42, so the settings in memory are shared by all SettingsFile objects and
  // do not belong to the one that wrote them.
  EXPECT_EQ(SettingsFile().ReadInt("Fish Number", "Fish3"), 42);
  const std::string reports = testing::internal::GetCapturedStderr();
  // Equal first and last positions mean the message occurs at most once. They are also equal when
  // it is absent, which the next line rules out.
  EXPECT_EQ(reports.find("Error Find TempPath."), reports.rfind("Error Find TempPath."));
  EXPECT_NE(reports.find("Error Find TempPath."), std::string::npos);
  EXPECT_EQ(ReadWholeFile(none.Cwd() + "/QuillfinScrSet.ini"), users);
  EXPECT_EQ(settings_test::ListFolder(none.Cwd()), "QuillfinScrSet.ini\n");
}

// A saver copy's settings: the file's values are taken, keys it lacks get their defaults in
// memory only, and nothing is written, not even the platform folder when there is none.
TEST_F(Settings, ReadOnlySettingsAreTakenButNeverWritten) {
  // A guard object, because read-only is a process-wide switch: its destructor resets it even when
  // an ASSERT leaves the test early, so later tests can write again.
  struct ReadOnly {
    ReadOnly() { SetSettingsReadOnly(true); }
    ~ReadOnly() { SetSettingsReadOnly(false); }
  } readOnly;
  const std::string users = "; mine\n[Aquarium Settings]\nQIPAONUM=7\n[Fish Number]\nFish3=9\n";
  WriteWholeFile(path_, users);
  LoadSettings();
  EXPECT_EQ(QIPAONUM, 7);
  EXPECT_EQ(LIGHTQIANGDU, 0);  // missing: the default
  EXPECT_EQ(g_nFishCount[3], 9);
  SettingsFile file;
  EXPECT_EQ(file.Path(), path_);
  // False reports that nothing reached the file, although the value is kept in memory, as the next
  // read shows.
  EXPECT_FALSE(file.WriteInt("Fish Number", "Fish3", 42));
  EXPECT_EQ(file.ReadInt("Fish Number", "Fish3"), 42);  // for this run's later readers
  EXPECT_FALSE(file.Save());
  EXPECT_EQ(ReadWholeFile(path_), users);
  // The listing also reveals a temporary file that a started save would have left beside the
  // settings.
  EXPECT_EQ(settings_test::ListFolder(home_.PlatformFolder()), "QuillfinScrSet.ini\n");

  // The file goes first since rmdir refuses a folder that is not empty.
  ASSERT_EQ(unlink(path_.c_str()), 0);
  ASSERT_EQ(rmdir(home_.File("config/quillfin").c_str()), 0);
  ScrambleValues();
  testing::internal::CaptureStderr();
  LoadSettings();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // QIPAONUM has to be back at 100, so the 7 taken from the deleted file does not carry over into
  // this load.
  ExpectDefaultValues();
  EXPECT_FALSE(Exists(home_.File("config/quillfin")));
}

// QuillfinScrSet.ini and profile.ini as symbolic links into a dotfiles folder: the start
// and every save write through the link to its target, making the target when it is missing,
// and the link stays. A link whose target cannot be made is named on standard error, stays,
// and nothing is written.
TEST(SettingsLinks, BothFilesAreWrittenThroughTheirLinks) {
  struct Case {
    const char* name;
    bool relative;      // the link's text counts from the link's folder
    bool targetExists;  // the target file is there before the start
    bool folderExists;  // the target's folder is there
    bool loops;         // the link names itself
  } cases[] = {
      {"a link to an existing file", false, true, true, false},
      {"a dangling link", false, false, true, false},
      {"a dangling link into a missing folder", false, false, false, false},
      {"a relative dangling link", true, false, true, false},
      {"a relative link to an existing file", true, true, true, false},
      {"a link that names itself", false, false, false, true},
  };
  for (const char* name : {"QuillfinScrSet.ini", "profile.ini"}) {
    const bool settings = std::string(name) == "QuillfinScrSet.ini";
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + ": " + c.name);
      TempHome home;
      const std::string link = home.PlatformFolder() + name;
      const std::string dotfiles = home.Root() + "/dotfiles/quillfin/";
      const std::string target = dotfiles + name;
      if (c.folderExists) {
        // mkdir creates one level at a time, so the parent comes first.
        mkdir((home.Root() + "/dotfiles").c_str(), 0700);
        mkdir(dotfiles.c_str(), 0700);
      }
      if (c.targetExists) {
        WriteWholeFile(
            target, settings ? "[Aquarium Settings]\nQIPAONUM=40\n" : "[Settings]\nVolume=250\n");
      }
      // A looping link holds its own path. The relative text climbs two levels from the link's
      // folder to the home's root, where dotfiles lies.
      const std::string text = c.loops      ? link
                               : c.relative ? std::string("../../dotfiles/quillfin/") + name
                                            : target;
      ASSERT_EQ(symlink(text.c_str(), link.c_str()), 0);

      testing::internal::CaptureStderr();
      bool saved;
      if (settings) {
        ScrambleValues();
        LoadSettings();
        EXPECT_EQ(QIPAONUM, c.targetExists ? 40 : 100);
        // LoadSettings returns nothing, so success is read from the target itself. With no target
        // the value is empty and this becomes false.
        saved =
            FileValue(target, "Aquarium Settings", "QIPAONUM") == (c.targetExists ? "40" : "100");
      } else {
        EXPECT_EQ(CAppProfile().GetVolume(), c.targetExists ? 250 : 1000);
        saved = plat::Profile::WriteString(link, "Settings", "Volume", "300");
        // The reported result has to agree with what a new profile object reads: 300 after a save,
        // otherwise still the earlier 250 or 1000.
        EXPECT_EQ(saved, CAppProfile().GetVolume() == 300);
      }
      const std::string said = testing::internal::GetCapturedStderr();

      struct stat st;
      // lstat describes the link itself; stat would follow it and could not tell a kept link from
      // a file put in its place.
      ASSERT_EQ(lstat(link.c_str(), &st), 0);
      EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced";
      char buffer[4096];
      const ssize_t n = readlink(link.c_str(), buffer, sizeof buffer);
      // readlink adds no terminating zero and returns -1 on failure, so the string is built from
      // the length, and a failure compares as empty text.
      EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), text);
      EXPECT_EQ(settings_test::ListFolder(home.PlatformFolder()), std::string(name) + "\n");
      const bool writable = c.folderExists && !c.loops;
      EXPECT_EQ(saved, writable);
      if (writable) {
        EXPECT_EQ(said, "");
        EXPECT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(settings_test::ListFolder(dotfiles), std::string(name) + "\n");
      } else {
        EXPECT_NE(said.find("quillfin: " + link + ": a symbolic link "), std::string::npos) << said;
        EXPECT_NE(said.find("the link is kept and nothing is saved"), std::string::npos) << said;
        // Two truth values are compared: the looping link must not be reported as having something
        // missing, and the link into a missing folder must be.
        EXPECT_EQ(c.loops, said.find(" does not exist") == std::string::npos) << said;
        EXPECT_NE(stat(dotfiles.c_str(), &st), 0) << "the missing folder was made";
      }
    }
  }
}

TEST(AppProfile, VolumeComesFromTheProfileOrDefaultsTo1000) {
  struct Case {
    const char* text;  // nullptr: no profile.ini at all
    int expected;
  } cases[] = {
      {nullptr, 1000},
      {"[Settings]\nVolume=500\n", 500},
      {"[settings]\n volume = 250 \n", 250},
      {"[Settings]\nVolume=\n", 1000},
      {"[Settings]\nVolume=loud\n", 0},
      {"[Other]\nVolume=5\n", 1000},
  };
  // An absent file, section or value gives 1000, whereas "loud" is present and converts to 0.
  // Letter case in the section name and blanks around the value make no difference.
  for (const Case& c : cases) {
    TempHome home;
    if (c.text) WriteWholeFile(home.PlatformFolder() + "profile.ini", c.text);
    CAppProfile profile;
    EXPECT_EQ(profile.GetVolume(), c.expected) << (c.text ? c.text : "(no file)");
  }
}

}  // namespace
