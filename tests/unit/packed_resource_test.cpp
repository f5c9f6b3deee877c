// Extraction and unpacking of packed resources into the platform folder: the byte mapping,
// the file names, and what happens when the folder cannot take the files.
#include "assets/packed_resource.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <string>
#include <vector>

#include "../support/temp_home.h"
#include "assets/unpack_table.h"
#include "platform/os/resources.h"
#include "settings/windows_folder.h"

namespace {

// Packs plain bytes the way the build's packer does: byte k minus table entry (k + 1) mod 50.
std::vector<unsigned char> Pack(const std::vector<unsigned char>& plain) {
  std::vector<unsigned char> packed(plain.size());
  for (std::size_t k = 0; k < plain.size(); ++k)
    packed[k] = static_cast<unsigned char>(plain[k] - kUnpackTable[(k + 1) % 50]);
  return packed;
}

class PackedResourceTest : public ::testing::Test {
 protected:
  // Makes `payload` the only packed resource, under `id`.
  void Install(int id, std::vector<unsigned char> payload) {
    payload_ = std::move(payload);
    entry_ = {"RCAD", id, 2052, payload_.data(), payload_.size()};
    plat::Resources::Install(&entry_, 1);
  }
  void TearDown() override { plat::Resources::Install(nullptr, 0); }

  TempHome home_;
  std::string folder_ = home_.Folder("folder");
  std::vector<unsigned char> payload_;
  plat::ResourceEntry entry_{};
};

TEST_F(PackedResourceTest, UnpackingRestoresThePackedFileExactly) {
  std::vector<unsigned char> every;
  for (int i = 0; i < 3 * 256; ++i) every.push_back(static_cast<unsigned char>(i * 7 + 3));
  // Read in pieces whose size is no multiple of the table's: the entries run on across them.
  std::vector<unsigned char> large;
  for (int i = 0; i < 2 * 65536 + 7; ++i) large.push_back(static_cast<unsigned char>(i % 251));
  const struct {
    const char* what;
    std::vector<unsigned char> plain;
  } cases[] = {
      {"all byte values", every},
      {"empty", {}},
      {"51 bytes, across the table's wrap", std::vector<unsigned char>(51, 0xA5)},
      {"larger than one read", large},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Install(10003, Pack(c.plain));
    ASSERT_EQ(ExtractPackedResource(10003, folder_, "fish3"), 1);
    EXPECT_EQ(ReadBytes(folder_ + "fish3.bmp"), c.plain);
    EXPECT_EQ(ReadBytes(folder_ + "fish3.ad"), Pack(c.plain));
  }
}

TEST_F(PackedResourceTest, ByteKUsesTableEntryKPlusOneWrappingAtFifty) {
  Install(166, std::vector<unsigned char>(51, 0));
  ASSERT_EQ(ExtractPackedResource(166, folder_, "Particle1"), 1);
  std::vector<unsigned char> out = ReadBytes(folder_ + "Particle1.bmp");
  ASSERT_EQ(out.size(), 51u);
  EXPECT_EQ(out[0], kUnpackTable[1]);
  EXPECT_EQ(out[48], kUnpackTable[49]);
  EXPECT_EQ(out[49], kUnpackTable[0]);
  EXPECT_EQ(out[50], kUnpackTable[1]);
}

TEST_F(PackedResourceTest, OnlyExactlyMusicUnpacksToWav) {
  const struct {
    const char* name;
    const char* made;
    const char* notMade;
  } cases[] = {{"Music", ".wav", ".bmp"}, {"music", ".bmp", ".wav"}, {"Music1", ".bmp", ".wav"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Install(227, Pack({1, 2, 3}));
    ASSERT_EQ(ExtractPackedResource(227, folder_, c.name), 1);
    EXPECT_TRUE(Exists(folder_ + c.name + c.made));
    EXPECT_FALSE(Exists(folder_ + c.name + c.notMade));
  }
}

TEST_F(PackedResourceTest, MissingIdWritesNothing) {
  Install(10000, Pack({1, 2, 3}));
  EXPECT_EQ(ExtractPackedResource(10010, folder_, "fish10"), 0);
  EXPECT_FALSE(Exists(folder_ + "fish10.ad"));
  EXPECT_FALSE(Exists(folder_ + "fish10.bmp"));
}

TEST_F(PackedResourceTest, OlderLongerFilesAreCutToTheNewLength) {
  WriteBytes(folder_ + "fish0.ad", std::vector<unsigned char>(10000, 'x'));
  WriteBytes(folder_ + "fish0.bmp", std::vector<unsigned char>(10000, 'x'));
  std::vector<unsigned char> plain(100, 'B');
  Install(10000, Pack(plain));
  ASSERT_EQ(ExtractPackedResource(10000, folder_, "fish0"), 1);
  EXPECT_EQ(ReadBytes(folder_ + "fish0.ad").size(), 100u);
  EXPECT_EQ(ReadBytes(folder_ + "fish0.bmp"), plain);
}

TEST_F(PackedResourceTest, FilesArePrivateToTheUser) {
  Install(154, Pack({1, 2, 3}));
  ASSERT_EQ(ExtractPackedResource(154, folder_, "BackGround0"), 1);
  for (const char* ext : {".ad", ".bmp"}) {
    struct stat st;
    ASSERT_EQ(stat((folder_ + "BackGround0" + ext).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << ext;
  }
}

TEST_F(PackedResourceTest, SymlinkAtAnUnpackPathIsNotFollowed) {
  for (const char* ext : {".ad", ".bmp"}) {
    SCOPED_TRACE(ext);
    TempHome scratch;
    std::string folder = scratch.Folder("folder");
    std::string target = scratch.Root() + "/precious";
    WriteBytes(target, {'k', 'e', 'e', 'p'});
    ASSERT_EQ(symlink(target.c_str(), (folder + "fish2" + ext).c_str()), 0);
    Install(10002, Pack(std::vector<unsigned char>(64, 'Z')));
    EXPECT_EQ(ExtractPackedResource(10002, folder, "fish2"), 0);
    EXPECT_EQ(ReadBytes(target), (std::vector<unsigned char>{'k', 'e', 'e', 'p'}));
    struct stat st;
    ASSERT_EQ(lstat((folder + "fish2" + ext).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
  }
}

// A folder that refuses the files: read-only (for root, which ignores permission bits, a
// folder in /proc), a plain-file name taken by a directory, and a disk that fills up
// halfway through the payload. Each time the resource counts as missing, nothing of ours
// is left behind, one line names the file, and the process carries on.
TEST_F(PackedResourceTest, UnwritableFolderMakesTheResourceMissingWithoutEndingTheProcess) {
  Install(10001, Pack(std::vector<unsigned char>(5000, 'Q')));

  std::string readOnly = home_.Folder("readonly");
  chmod(readOnly.c_str(), 0500);
  if (geteuid() == 0) readOnly = "/proc/";
  testing::internal::CaptureStderr();
  EXPECT_EQ(ExtractPackedResource(10001, readOnly, "fish1"), 0);
  std::string message = testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find(readOnly + "fish1.ad"), std::string::npos) << message;
  EXPECT_FALSE(Exists(readOnly + "fish1.ad"));

  std::string blocked = home_.Folder("blocked");
  mkdir((blocked + "fish1.bmp").c_str(), 0700);
  testing::internal::CaptureStderr();
  EXPECT_EQ(ExtractPackedResource(10001, blocked, "fish1"), 0);
  message = testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find(blocked + "fish1.bmp"), std::string::npos) << message;
  EXPECT_FALSE(Exists(blocked + "fish1.ad"));

  std::string full = home_.Folder("full");
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  small.rlim_cur = 2000;  // files stop growing at 2000 bytes, like a full disk
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  testing::internal::CaptureStderr();
  int result = ExtractPackedResource(10001, full, "fish1");
  message = testing::internal::GetCapturedStderr();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(result, 0);
  EXPECT_NE(message.find(full + "fish1.ad"), std::string::npos) << message;
  EXPECT_FALSE(Exists(full + "fish1.ad"));
  EXPECT_FALSE(Exists(full + "fish1.bmp"));
}

// The folder is looked up once per run: the first answer holds for every later caller, and a
// failure is reported once, however often the folder is asked for.
TEST(WindowsFolder, IsLookedUpOnceAndAFailureReportedOnce) {
  {
    TempHome home;
    EXPECT_EQ(GetWindowsFolder(), home.Root() + "/config/quillfin/");
    setenv("XDG_CONFIG_HOME", (home.Root() + "/elsewhere").c_str(), 1);
    EXPECT_EQ(GetWindowsFolder(), home.Root() + "/config/quillfin/");
    EXPECT_FALSE(Exists(home.Root() + "/elsewhere"));
  }
  TempHome home;
  // A configuration folder that cannot be made: its parent is a plain file.
  WriteBytes(home.Root() + "/file", {'x'});
  setenv("XDG_CONFIG_HOME", (home.Root() + "/file/config").c_str(), 1);
  testing::internal::CaptureStderr();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(GetWindowsFolder(), "");
  setenv("XDG_CONFIG_HOME", (home.Root() + "/config").c_str(), 1);
  EXPECT_EQ(GetWindowsFolder(), "");
  const std::string reports = testing::internal::GetCapturedStderr();
  const std::size_t first = reports.find("Error Find TempPath.");
  EXPECT_NE(first, std::string::npos);
  EXPECT_EQ(reports.find("Error Find TempPath.", first + 1), std::string::npos) << reports;
}

TEST(DeleteFile, RemovesTheFileAndIgnoresAMissingOne) {
  TempHome home;
  std::string path = home.Folder("f") + "x.bmp";
  WriteBytes(path, {'x'});
  DeleteFileAt(path);
  EXPECT_FALSE(Exists(path));
  DeleteFileAt(path);  // already gone: nothing happens
}

}  // namespace
