// plat::ScratchFolder: a private folder in TMPDIR that goes with whatever files it holds, by
// its owner or by the signal-safe removal that a quick end runs.
#include "platform/scratch_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "../support/temp_home.h"

namespace {

TEST(ScratchFolder, IsPrivateAndGoesWithItsFiles) {
  TempHome home;
  std::string path;
  {
    plat::ScratchFolder scratch;
    ASSERT_TRUE(scratch.Create());
    path = scratch.Path();
    EXPECT_EQ(path.rfind(home.File("tmp/quillfin-"), 0), 0u) << path;
    EXPECT_EQ(path.back(), '/');
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    plat::ScratchFolder second;
    EXPECT_FALSE(second.Create()) << "one at a time";
    for (int i = 0; i < 300; ++i) WriteBytes(path + "file" + std::to_string(i), {1, 2, 3});
  }
  EXPECT_FALSE(Exists(path));
  EXPECT_TRUE(Exists(home.File("tmp")));
}

// The quick end's removal, as the SIGTERM handler runs it while the owner still holds it.
TEST(ScratchFolder, RemoveCurrentTakesTheFolderThatExistsNow) {
  TempHome home;
  plat::ScratchFolder::RemoveCurrent();  // none: nothing happens
  plat::ScratchFolder scratch;
  ASSERT_TRUE(scratch.Create());
  const std::string path = scratch.Path();
  WriteBytes(path + "BackGround0.ad", {9});
  WriteBytes(path + "BackGround0.bmp", {9});
  plat::ScratchFolder::RemoveCurrent();
  EXPECT_FALSE(Exists(path));
  plat::ScratchFolder next;
  ASSERT_TRUE(next.Create()) << "a new one may be made afterwards";
  scratch.Remove();
  EXPECT_TRUE(Exists(next.Path())) << "the first one's owner removed the next one";
}

TEST(ScratchFolder, NoTemporaryFolderNoScratchFolder) {
  TempHome home;
  setenv("TMPDIR", home.File("missing").c_str(), 1);
  plat::ScratchFolder scratch;
  EXPECT_FALSE(scratch.Create());
  EXPECT_EQ(scratch.Path(), "");
}

}  // namespace
