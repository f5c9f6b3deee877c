// plat::Profile: the INI reading and writing rules, and what a failed or interrupted save
// leaves behind.
#include "platform/os/profile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "settings_test_support.h"

namespace {

using plat::ParseInt;
using plat::Profile;
using settings_test::ReadWholeFile;
using settings_test::RunInChild;
using settings_test::WriteWholeFile;

// Keeps the NUL bytes in a literal, since a string built from a bare char pointer would stop at
// the first one. The caller counts the bytes by hand: "[A]\nk=12\0zz\n" is 4 + 4 + 1 + 3 = 12.
std::string Bytes(const char* data, std::size_t size) { return std::string(data, size); }

// Leading white space and one sign are taken, then digits up to the first other character; with no
// digit right after the sign, as in "- 5" or "--5", the result is 0. Numbers out of range stop at
// the nearest int limit instead of wrapping: 2147483648 gives INT_MAX. Leading zeros do not count
// towards overflow.
TEST(ProfileParseInt, FollowsTheAtoiRuleAndSaturates) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {"", 0},
      {"0", 0},
      {"42", 42},
      {"  -17x", -17},
      {"+5", 5},
      {"32767.5", 32767},
      {"abc", 0},
      {" \t\n\v\f\r12", 12},
      {"- 5", 0},
      {"--5", 0},
      {"0x10", 0},
      {"1e3", 1},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-2147483649", INT_MIN},
      {"99999999999999999999999999999999", INT_MAX},
      {"-99999999999999999999999999999999", INT_MIN},
      {"00000000000000000000000000000007", 7},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInt(c.text), c.expected) << '"' << c.text << '"';
}

// Get answers "" both for a missing key and for an empty value, so the rows expecting "" cannot
// tell the two apart. A repeated section is not searched: with k only under the second [a], the
// result is "". The order of the steps matters for quotes: they go before the cut to 127
// characters. Were the cut first, a quoted run of 200 q's would lose its closing quote and keep
// the opening one.
TEST(ProfileRead, FindsKeysByThePrivateProfileRules) {
  struct Case {
    const char* name;
    // A std::string, because some rows hold NUL bytes that a char pointer would hide.
    std::string text;
    const char* section;
    const char* key;
    std::string expected;
  } cases[] = {
      {"plain", "[A]\nk=v\n", "A", "k", "v"},
      {"crlf", "[A]\r\nk=v\r\nj=w\r\n", "A", "j", "w"},
      {"no final newline", "[A]\nk=v", "A", "k", "v"},
      {"blanks around names and values", "  [ A ]  \n\t k \t=\t v w \t\n", "A", "k", "v w"},
      {"names ignore case", "[aQuArIuM settings]\nSHOW water=1\n", "Aquarium Settings",
       "Show Water", "1"},
      {"first duplicated key wins", "[A]\nk=1\nk=2\n", "A", "k", "1"},
      {"first duplicated section wins", "[A]\nx=1\n[B]\nk=b\n[a]\nk=2\n", "A", "k", ""},
      {"other section's key", "[A]\nx=1\n[B]\nk=b\n", "B", "k", "b"},
      {"missing section", "[A]\nk=1\n", "B", "k", ""},
      {"empty value", "[A]\nk=\n", "A", "k", ""},
      {"blank value", "[A]\nk=   \t\n", "A", "k", ""},
      {"value holding '='", "[A]\nk=a=b\n", "A", "k", "a=b"},
      {"comment is not a key", "[A]\n;k=1\nk=2\n", "A", "k", "2"},
      {"key before any section", "k=0\n[A]\nk=1\n", "A", "k", "1"},
      {"header with trailing text", "[A] ; note\nk=1\n", "A", "k", "1"},
      {"unclosed bracket is no header", "[A]\n[B\nk=1\n", "A", "k", "1"},
      {"line without '=' is no key", "[A]\nk\nk=5\n", "A", "k", "5"},
      {"value cut to 127 characters", "[A]\nk=" + std::string(200, 'x') + "\n", "A", "k",
       std::string(127, 'x')},
      {"value cut at NUL", Bytes("[A]\nk=12 \0junk\n\0\0=\nj=7\n", 23), "A", "k", "12"},
      {"key after NUL junk", Bytes("[A]\nk=12 \0junk\n\0\0=\nj=7\n", 23), "A", "j", "7"},
      {"binary junk", "\x01\xff garbage\n[A]\n@@@\n=novalue\nnovalue\n\x80\x81=\x82\nk=v\n", "A",
       "k", "v"},
      {"empty text", "", "A", "k", ""},
      {"double quotes dropped", "[A]\nk = \"a b \" \n", "A", "k", "a b "},
      {"single quotes dropped", "[A]\nk='x'\n", "A", "k", "x"},
      {"unmatched quotes kept", "[A]\nk=\"x'\n", "A", "k", "\"x'"},
      {"lone quote kept", "[A]\nk=\"\n", "A", "k", "\""},
      {"quoted value cut after the quotes go", "[A]\nk=\"" + std::string(200, 'q') + "\"\n", "A",
       "k", std::string(127, 'q')},
  };
  for (const auto& c : cases) {
    Profile profile;
    profile.SetText(c.text);
    EXPECT_EQ(profile.Get(c.section, c.key), c.expected) << c.name;
  }
}

// Each row makes one Set and compares the whole text, so a moved blank or a changed line ending
// shows up. A new key goes after the section's last line that is not blank: "x=1", blank, "[B]"
// becomes "x=1", "k=3", blank, "[B]". A new section is set off by one blank line, which is not
// added when there is one already or when the text is empty. Added lines take the file's own line
// ending.
TEST(ProfileWrite, EditsInPlaceAndAppendsWhereTheRulesSay) {
  struct Case {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
  } cases[] = {
      {"replace keeps the line's spacing", "[A]\n  k = 1  \nz=2\n", "A", "K", "22",
       "[A]\n  k = 22  \nz=2\n"},
      {"fill an empty value", "[A]\nk=\n", "A", "k", "5", "[A]\nk=5\n"},
      {"replace keeps the file's spelling", "[a]\nKEY=1\n", "A", "key", "2", "[a]\nKEY=2\n"},
      {"value cut at NUL is replaced whole", Bytes("[A]\nk=12\0zz\n", 12), "A", "k", "3",
       "[A]\nk=3\n"},
      {"new key after the section's last line", "[A]\nx=1\n\n[B]\ny=2\n", "A", "k", "3",
       "[A]\nx=1\nk=3\n\n[B]\ny=2\n"},
      {"new key after a trailing comment", "[A]\nx=1\n; end\n\n[B]\n", "A", "k", "3",
       "[A]\nx=1\n; end\nk=3\n\n[B]\n"},
      {"new key at an end without newline", "[A]\nx=1", "A", "k", "3", "[A]\nx=1\nk=3\n"},
      {"new key under a bare header", "[A]", "A", "k", "3", "[A]\nk=3\n"},
      {"new key goes to the first duplicate", "[A]\nx=1\n[B]\n[A]\nk=2\n", "A", "k", "3",
       "[A]\nx=1\nk=3\n[B]\n[A]\nk=2\n"},
      {"new section at the end", "[A]\nx=1\n", "B", "k", "3", "[A]\nx=1\n\n[B]\nk=3\n"},
      {"new section, no final newline", "[A]\nx=1", "B", "k", "3", "[A]\nx=1\n\n[B]\nk=3\n"},
      {"new section after a blank line", "[A]\nx=1\n\n", "B", "k", "3", "[A]\nx=1\n\n[B]\nk=3\n"},
      {"new section in empty text", "", "B", "k", "3", "[B]\nk=3\n"},
      {"crlf file, new key", "[A]\r\nx=1\r\n", "A", "k", "3", "[A]\r\nx=1\r\nk=3\r\n"},
      {"crlf file, new section", "[A]\r\nx=1\r\n", "B", "k", "3",
       "[A]\r\nx=1\r\n\r\n[B]\r\nk=3\r\n"},
      {"junk stays as it is", "\x01junk\n[A]\n;c\n@@\nx=1\n", "A", "x", "9",
       "\x01junk\n[A]\n;c\n@@\nx=9\n"},
      {"names are trimmed", "", " B ", " k ", "3", "[B]\nk=3\n"},
  };
  for (const auto& c : cases) {
    Profile profile;
    profile.SetText(c.before);
    EXPECT_TRUE(profile.Set(c.section, c.key, c.value)) << c.name;
    EXPECT_EQ(profile.Text(), c.after) << c.name;
    // Read back with the names as the row gives them, so " B " and " k " must be trimmed by Get
    // just as they were by Set.
    EXPECT_EQ(profile.Get(c.section, c.key), c.value) << c.name;
  }
}

// A name must survive being written and read again, so blank names, a ']' in a section, and a key
// holding '=' or starting with ';' or '[' are refused. Line breaks and NULs are refused in values
// too: "1\n[B]" would add a header and move the lines below it into section B.
TEST(ProfileWrite, RefusesNamesAndValuesThatWouldChangeOtherLines) {
  struct Case {
    // Strings of known length, so that a row can hold a NUL. The literal "1\0" "2" is written in
    // two pieces because \02 would be read as a single octal escape.
    std::string section, key, value;
  } cases[] = {
      {"", "k", "1"},
      {"  ", "k", "1"},
      {"a]b", "k", "1"},
      {"a\nb", "k", "1"},
      {"A", "", "1"},
      {"A", " \t", "1"},
      {"A", "a=b", "1"},
      {"A", ";a", "1"},
      {"A", "[a", "1"},
      {"A", "a\rb", "1"},
      {"A", "k", "1\n[B]"},
      {"A", "k", "1\r"},
      {"A", "k",
       Bytes("1\0"
             "2",
             3)},
      {"A", Bytes("k\0", 2), "1"},
  };
  const std::string text = "[A]\nk=0\n";
  for (const Case& c : cases) {
    Profile profile;
    profile.SetText(text);
    EXPECT_FALSE(profile.Set(c.section, c.key, c.value)) << c.section << "/" << c.key;
    // A refused Set must leave the text as it was, not half edited.
    EXPECT_EQ(profile.Text(), text);
  }
}

// Any sequence of writes: each key reads back as last written, and every line the reader
// does not understand (including keys it cannot reach) is still there, in order.
TEST(ProfileWrite, RandomWritesKeepEverythingElse) {
  // The last entry is a proper key line, so it counts as junk only where the reader cannot reach
  // it: before the first header or under the repeated [s0]. The picks inside the three sections
  // leave it out for that reason.
  const std::vector<std::string> junk = {
      "; a comment",     "garbage without equals",    "\x01\x02\x7f", "[unterminated",
      "=orphan",         "#hash=looks like a key",    "  \t  ",       "",
      "\xff\xfe binary", "k1=shadowed by its section"};
  TempHome home;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    // The seed is fixed and printed on failure, so a failing run can be repeated on its own.
    std::mt19937 rng(seed);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };

    // A file of three sections with keys and junk, then a duplicate of the first section
    // whose lines are unreachable and so count as junk too.
    std::map<std::string, std::string> model;  // "section/key" in lower case -> value
    // Kept in file order, because the check after the writes looks for the lines in that order.
    std::vector<std::string> junkLines;
    std::string text = junk[pick(junk.size())] + "\n";
    junkLines.push_back(text.substr(0, text.size() - 1));
    for (int s = 0; s < 3; ++s) {
      text += "[S" + std::to_string(s) + "]\n";
      for (int line = 0; line < 6; ++line) {
        if (pick(2)) {
          // Named after the line's number, so a section gets no key twice and the model needs one
          // value for each.
          std::string key = "k" + std::to_string(line);
          std::string value = "v" + std::to_string(rng() % 1000);
          text += key + "=" + value + "\n";
          model["s" + std::to_string(s) + "/" + key] = value;
        } else {
          std::string j = junk[pick(junk.size() - 1)];
          text += j + "\n";
          junkLines.push_back(j);
        }
      }
    }
    // Matches [S0] because case is ignored, and being second it is not read: neither Get nor Set
    // may touch the k1 line under it.
    text += "[s0]\n";
    junkLines.push_back("[s0]");
    text += junk.back() + "\n";
    junkLines.push_back(junk.back());
    if (pick(2)) text.pop_back();  // sometimes no final newline

    // Through a real file: every few writes the profile is saved and read back.
    std::string path = home.PlatformFolder() + "prop.ini";
    WriteWholeFile(path, text);
    Profile profile;
    ASSERT_TRUE(profile.Load(path));
    // Checks all keys after each write, not just the one written, so a write that disturbs a
    // neighbour is caught at the operation that did it.
    auto checkModel = [&](int op) {
      for (const auto& entry : model) {
        std::size_t slash = entry.first.find('/');
        ASSERT_EQ(profile.Get(entry.first.substr(0, slash), entry.first.substr(slash + 1)),
                  entry.second)
            << "seed " << seed << " op " << op << " key " << entry.first;
      }
    };
    for (int op = 0; op < 60; ++op) {
      std::string section = "S" + std::to_string(pick(5));  // S3 and S4 are new
      // The sections start with k0 to k5 at most, so k6 and k7 are new at first. A capital K must
      // find the key spelled with a small one instead of adding a second.
      std::string key = (pick(2) ? "k" : "K") + std::to_string(pick(8));
      // A blank inside the name makes it a different key: "key k3" is not "k3".
      if (pick(4) == 0) key = "key " + key;
      std::string value;
      // Lengths run from 0 to 139, so some values pass the 127 limit. The 15 characters include
      // blanks, '=', ';' and brackets, which are harmless inside a value, but no quotes, which
      // reading may drop, and no line breaks, which Set refuses.
      for (std::size_t n = pick(140); n > 0; --n) value += "ab cXY=;[]#0\t19"[pick(15)];
      ASSERT_TRUE(profile.Set(section, key, value));
      std::string lower = section + "/" + key;
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      // The expected value is trimmed first and cut second. With 2 leading blanks and 130 other
      // characters, 127 of those remain; cutting first would leave 125. A blank that the cut
      // leaves at the end stays.
      std::size_t b = value.find_first_not_of(" \t"), e = value.find_last_not_of(" \t");
      std::string trimmed = b == value.npos ? "" : value.substr(b, e - b + 1);
      model[lower] = trimmed.substr(0, Profile::kMaxValueLength);
      // Operations 9, 19 and so on to 59, so the text examined after the loop has just come back
      // from the file.
      if (op % 10 == 9) {
        ASSERT_TRUE(profile.Save());
        ASSERT_TRUE(profile.Load(path));
      }
      checkModel(op);
    }
    std::vector<std::string> lines;
    std::istringstream in(profile.Text());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The junk must appear in the final text in its old order, with any number of new lines
    // between. The position only moves forward and steps past each match, so two equal junk lines
    // need two separate places.
    std::size_t next = 0;
    for (const std::string& line : junkLines) {
      while (next < lines.size() && lines[next] != line) ++next;
      ASSERT_LT(next, lines.size()) << "seed " << seed << " lost line '" << line << "'";
      ++next;
    }
  }
}

// A line of 1 MB and 1 MB of random bytes, NULs and line breaks among them, lie inside section A.
// Looking up "missing" has to scan past both, and reaching [Z] shows that the reader finds its way
// again afterwards.
TEST(ProfileRead, HugeLinesAndBinaryJunkAreHarmless) {
  std::mt19937 rng(7);
  std::string binary(1 << 20, '\0');
  for (char& c : binary) c = static_cast<char>(rng() & 0xff);
  for (std::size_t i = 0; i < binary.size(); ++i) {
    if (binary[i] == '[') binary[i] = '(';  // no header may appear by chance
  }
  std::string longLine(1 << 20, 'x');
  std::string text = "[A]\nk=1\n" + longLine + "\n" + binary + "\n[Z]\nz=2\n";
  Profile profile;
  profile.SetText(text);
  EXPECT_EQ(profile.Get("A", "k"), "1");
  EXPECT_EQ(profile.Get("Z", "z"), "2");
  EXPECT_EQ(profile.Get("A", "missing"), "");
  ASSERT_TRUE(profile.Set("A", "new", "5"));
  ASSERT_TRUE(profile.Set("Z", "z", "3"));
  EXPECT_EQ(profile.Get("A", "new"), "5");
  EXPECT_EQ(profile.Get("Z", "z"), "3");
  // The two blocks must still be adjacent and unchanged, so the new key of section A may not land
  // within them.
  EXPECT_NE(profile.Text().find(longLine + "\n" + binary), std::string::npos);
}

// Gives each test its own folder. The members are initialized in the order declared, so home_ must
// stay before folder_, and folder_ before path_.
class ProfileFile : public ::testing::Test {
 protected:
  TempHome home_;
  std::string folder_ = home_.PlatformFolder();
  std::string path_ = folder_ + "test.ini";
};

TEST_F(ProfileFile, SaveCreatesReplacesAndKeepsModeAndLinks) {
  ASSERT_TRUE(Profile::WriteString(path_, "A", "k", "1"));
  EXPECT_EQ(ReadWholeFile(path_), "[A]\nk=1\n");
  struct stat st;
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(Profile::ReadString(path_, "a", "K"), "1");

  // An existing file keeps its permission bits; the save is a new file put in its place.
  chmod(path_.c_str(), 0644);
  // The inode number tells a rewrite in place, which keeps it, from a new file renamed over the
  // old one. The old file still exists while the new one is written, so the two numbers must
  // differ.
  ino_t before = st.st_ino;
  ASSERT_TRUE(Profile::WriteString(path_, "A", "j", "2"));
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_NE(st.st_ino, before);
  EXPECT_EQ(ReadWholeFile(path_), "[A]\nk=1\nj=2\n");

  // Writing the value the file already holds does not touch the file.
  before = st.st_ino;
  ASSERT_TRUE(Profile::WriteString(path_, "A", "j", "2"));
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_ino, before);

  // No temporary file is left over.
  EXPECT_EQ(settings_test::ListFolder(folder_), "test.ini\n");

  // A symbolic link stays a link; the file it names gets the change.
  std::string link = folder_ + "link.ini";
  ASSERT_EQ(symlink(path_.c_str(), link.c_str()), 0);
  ASSERT_TRUE(Profile::WriteString(link, "A", "k", "3"));
  // lstat looks at the link itself; stat would follow it and report the file behind it.
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadWholeFile(path_), "[A]\nk=3\nj=2\n");

  EXPECT_EQ(Profile::ReadInt(path_, "A", "k"), 3);
  EXPECT_EQ(Profile::ReadInt(path_, "A", "missing", 1000), 1000);
}

// Folders and files the user may not write: the save fails, the file stays whole, and no
// temporary file is left behind.
TEST_F(ProfileFile, PermissionsThatForbidTheWriteLeaveTheFileWhole) {
  // A rename needs write permission on the folder only, so a read-only file in a writable folder
  // could still be replaced; the second row demands that the save respects the file's own mode. In
  // the third, the old lines cannot be read, and replacing the file would lose them.
  struct Case {
    const char* name;
    mode_t folderMode;
    mode_t fileMode;
  } cases[] = {
      {"read-only folder", 0500, 0600},
      {"read-only file", 0700, 0400},
      {"unreadable file", 0700, 0000},
  };
  const std::string old = "[A]\nk=1\n; the user's note\n";
  for (const Case& c : cases) {
    chmod(folder_.c_str(), 0700);
    unlink(path_.c_str());
    WriteWholeFile(path_, old);
    chmod(path_.c_str(), c.fileMode);
    home_.GiveToNobody();
    chmod(folder_.c_str(), c.folderMode);
    // Root passes over permission bits, so the write runs in a child that gives up root; the test
    // process keeps its rights for the cleanup. Exit code 77 means the rights could not be
    // dropped, 1 that the write claimed success, and 0 the expected failure.
    int status = RunInChild([&] {
      if (!settings_test::DropRootInChild()) return 77;
      return Profile::WriteString(path_, "A", "k", "2") ? 1 : 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << c.name;
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot give up root";
    EXPECT_EQ(WEXITSTATUS(status), 0) << c.name << ": the write reported success";
    // The modes are opened up again before the checks, since a file of mode 0000 could not be read
    // by an ordinary user.
    chmod(folder_.c_str(), 0700);
    chmod(path_.c_str(), 0600);
    EXPECT_EQ(ReadWholeFile(path_), old) << c.name;
    EXPECT_EQ(settings_test::ListFolder(folder_), "test.ini\n") << c.name;
  }
}

TEST_F(ProfileFile, APathThatIsNoFileIsNeitherReadNorReplaced) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    bool (*make)(const std::string& path);
    bool isDirectory;
  } cases[] = {
      {"directory", [](const std::string& p) { return mkdir(p.c_str(), 0700) == 0; }, true},
      {"fifo", [](const std::string& p) { return mkfifo(p.c_str(), 0600) == 0; }, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.make(path_)) << c.name;
    Profile profile;
    // A plain open of a FIFO for reading waits for a writer, and none comes here, so a Load that
    // did so would hang the test.
    EXPECT_FALSE(profile.Load(path_)) << c.name;
    EXPECT_EQ(profile.Get("A", "k"), "") << c.name;
    // The edit in memory works even after a failed Load; it is Save that has to refuse.
    EXPECT_TRUE(profile.Set("A", "k", "1"));
    EXPECT_FALSE(profile.Save()) << c.name;
    EXPECT_FALSE(Profile::WriteString(path_, "A", "k", "1")) << c.name;
    struct stat st;
    ASSERT_EQ(lstat(path_.c_str(), &st), 0);
    EXPECT_EQ(S_ISDIR(st.st_mode), c.isDirectory) << c.name;
    EXPECT_EQ(S_ISFIFO(st.st_mode), !c.isDirectory) << c.name;
    EXPECT_EQ(settings_test::ListFolder(folder_), "test.ini\n") << c.name;
    // remove takes away both an empty folder and a FIFO, which frees the name for the next row.
    remove(path_.c_str());
  }
}

TEST_F(ProfileFile, AFullDiskLeavesTheOldFile) {
  const std::string old = "[A]\nk=1\n";
  WriteWholeFile(path_, old);
  int status = RunInChild([&] {
    // Files may grow to 1 KB only, so the save of a 4 KB value runs out of room.
    signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
    // process. Both settings are made in the child, so the test's own files are not limited.
    struct rlimit limit = {1024, 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    return Profile::WriteString(path_, "A", "big", std::string(4096, 'b')) ? 1 : 0;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write reported success";
  EXPECT_EQ(ReadWholeFile(path_), old);
  // The partly written temporary file must be gone as well.
  EXPECT_EQ(settings_test::ListFolder(folder_), "test.ini\n");
}

TEST_F(ProfileFile, AFailedRenameLeavesWhatIsThere) {
  WriteWholeFile(path_, "[A]\nk=1\n");
  Profile profile;
  ASSERT_TRUE(profile.Load(path_));
  // The value has to differ from the one loaded, because a save without a change leaves the file
  // alone and would not meet the folder.
  ASSERT_TRUE(profile.Set("A", "k", "2"));
  // Something else takes the file's place before the save: a folder that is not empty.
  unlink(path_.c_str());
  // A regular file cannot be renamed over a folder, so the save has no way to succeed.
  ASSERT_EQ(mkdir(path_.c_str(), 0700), 0);
  WriteWholeFile(path_ + "/inside", "keep");
  EXPECT_FALSE(profile.Save());
  EXPECT_EQ(ReadWholeFile(path_ + "/inside"), "keep");
  EXPECT_EQ(settings_test::ListFolder(folder_), "test.ini\n");
}

TEST_F(ProfileFile, DyingBeforeTheRenameLeavesTheOldFileWhole) {
  const std::string old = "[A]\nk=1\nj=old\n";
  WriteWholeFile(path_, old);
  int status = RunInChild([&] {
    // SIGKILL cannot be caught, so no cleanup runs and the temporary file stays behind. The hook
    // is set in the child only; the later write in this process goes through.
    Profile::SetReplaceHookForTesting([] { raise(SIGKILL); });
    Profile::WriteString(path_, "A", "j", "new");
    // Reached only if the hook did not fire, and then the check for death by a signal fails.
    return 0;
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  EXPECT_EQ(ReadWholeFile(path_), old);
  // The next save works in spite of the temporary file the dead process left, and clears
  // it away; files that only look a little like it stay.
  ASSERT_NE(settings_test::ListFolder(folder_), "test.ini\n");
  WriteWholeFile(folder_ + ".test.ini.mine.tmp", "x");
  // This name has the temporary file's shape but belongs to another profile, so saving test.ini
  // must not delete it.
  WriteWholeFile(folder_ + ".other.ini.0123456789ab.tmp", "x");
  ASSERT_TRUE(Profile::WriteString(path_, "A", "j", "next"));
  EXPECT_EQ(ReadWholeFile(path_), "[A]\nk=1\nj=next\n");
  const std::string left = settings_test::ListFolder(folder_);
  // One name per line: test.ini and the two lookalikes, with the dead child's file gone.
  EXPECT_EQ(std::count(left.begin(), left.end(), '\n'), 3) << left;
  EXPECT_NE(left.find(".test.ini.mine.tmp\n"), std::string::npos) << left;
  EXPECT_NE(left.find(".other.ini.0123456789ab.tmp\n"), std::string::npos) << left;
}

}  // namespace
