// plat::ScratchFolder: a private folder in TMPDIR that goes with whatever files it holds, by
// its owner or by the signal-safe removal that a quick end runs, and the sweep that a new one
// makes of the folders left by owners that are gone.
#include "platform/os/scratch_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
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

// Sets the folder's last change `seconds` ago.
void Age(const std::string& path, int seconds) {
  struct timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// A folder as a copy killed outright leaves it: a half-written picture, and the lock file its
// owner held (or none, when it died before locking), last changed `age` seconds ago.
void LeaveFolder(const std::string& path, bool withLock, int age) {
  mkdir(path.c_str(), 0700);
  WriteBytes(path + "/BackGround0.ad", std::vector<unsigned char>(4096, 7));
  if (withLock) WriteBytes(path + "/owner.lock", {});
  Age(path, age);
}

// A live copy in a child process: it makes its folder and holds it until `release` closes.
pid_t StartHolder(std::string* path, int* release) {
  int toParent[2], toChild[2];
  if (pipe(toParent) != 0 || pipe(toChild) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(toParent[0]);
    close(toChild[1]);
    plat::ScratchFolder scratch;
    const std::string made = scratch.Create() ? scratch.Path() : "";
    if (write(toParent[1], made.c_str(), made.size()) < 0) _exit(1);
    close(toParent[1]);
    char byte;
    while (read(toChild[0], &byte, 1) > 0) {
    }
    _exit(0);  // no destructors: the folder stays, as a SIGKILL leaves it
  }
  close(toParent[1]);
  close(toChild[0]);
  char buffer[4096];
  std::string got;
  ssize_t n;
  while ((n = read(toParent[0], buffer, sizeof buffer)) > 0) got.append(buffer, n);
  close(toParent[0]);
  *path = got;
  *release = toChild[1];
  return pid;
}

TEST(ScratchFolder, SweepRemovesOnlyOurFoldersWhoseOwnerIsGone) {
  TempHome home;
  const std::string temp = home.File("tmp/");
  std::string live;
  int release = -1;
  const pid_t holder = StartHolder(&live, &release);
  ASSERT_GT(holder, 0);
  ASSERT_FALSE(live.empty()) << "the holder made no folder";
  WriteBytes(live + "fish3.ad", {1, 2, 3});
  Age(live, 3600);  // a live copy's folder stays however old it is

  struct Case {
    const char* name;
    bool withLock;
    int age;
    bool goes;
  };
  const Case cases[] = {
      {"quillfin-Ab3dE9", true, 0, true},     // its lock is free: the owner is gone
      {"quillfin-Zz0000", true, 3600, true},  //   however young or old
      {"quillfin-young1", false, 5, false},   // no lock yet, and young: maybe still starting
      // No lock, and older than 60 s; by 2, as the sweep reads a coarse clock in whole seconds.
      {"quillfin-oldone", false, 62, true},
      {"quillfin-abc12", true, 3600, false},    // not our pattern: too short
      {"quillfin-abc1234", true, 3600, false},  //   too long
      {"quillfin-ab_c12", true, 3600, false},   //   not letters and digits
      {"Quillfin-abcdef", true, 3600, false},   //   another prefix
      {"other-abcdef", false, 3600, false},
  };
  for (const Case& c : cases) LeaveFolder(temp + c.name, c.withLock, c.age);
  // A link of our name to a stale folder elsewhere: neither the link nor its target goes.
  LeaveFolder(home.File("elsewhere"), true, 3600);
  ASSERT_EQ(symlink(home.File("elsewhere").c_str(), (temp + "quillfin-link01").c_str()), 0);
  // A plain file of our name, and a stale folder with a folder inside, which it keeps.
  WriteBytes(temp + "quillfin-file01", {1});
  LeaveFolder(temp + "quillfin-inner1", true, 3600);
  mkdir((temp + "quillfin-inner1/kept").c_str(), 0700);
  // Another user's stale folder (only root can make one).
  const bool root = geteuid() == 0;
  if (root) {
    LeaveFolder(temp + "quillfin-theirs", true, 3600);
    ASSERT_EQ(lchown((temp + "quillfin-theirs").c_str(), 4242, 4242), 0);
  }

  EXPECT_EQ(plat::ScratchFolder::RemoveStale(), 3);
  for (const Case& c : cases) EXPECT_EQ(Exists(temp + c.name), !c.goes) << c.name;
  EXPECT_TRUE(Exists(live)) << "the live copy's folder went";
  EXPECT_TRUE(Exists(live + "fish3.ad"));
  EXPECT_TRUE(Exists(temp + "quillfin-link01"));
  EXPECT_TRUE(Exists(home.File("elsewhere/BackGround0.ad"))) << "the link was followed";
  EXPECT_TRUE(Exists(temp + "quillfin-file01"));
  EXPECT_TRUE(Exists(temp + "quillfin-inner1/kept"));
  if (root) {
    EXPECT_TRUE(Exists(temp + "quillfin-theirs/BackGround0.ad"));
  }

  // Once the holder is killed outright, its folder is stale too; a new folder's Create sweeps.
  kill(holder, SIGKILL);
  close(release);
  int status = 0;
  waitpid(holder, &status, 0);
  plat::ScratchFolder next;
  ASSERT_TRUE(next.Create());
  EXPECT_FALSE(Exists(live)) << "a killed copy's folder stayed";
  EXPECT_TRUE(Exists(next.Path() + "owner.lock"));
  EXPECT_TRUE(Exists(temp + "quillfin-young1"));
}

// The lock is held while the folder exists, from another descriptor's point of view too, and
// goes with the folder.
TEST(ScratchFolder, HoldsItsLockWhileItLives) {
  TempHome home;
  std::string path;
  {
    plat::ScratchFolder scratch;
    ASSERT_TRUE(scratch.Create());
    path = scratch.Path();
    const int fd = open((path + "owner.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0) << "the lock is free while the owner lives";
    close(fd);
    EXPECT_EQ(plat::ScratchFolder::RemoveStale(), 0);
    EXPECT_TRUE(Exists(path));
  }
  EXPECT_FALSE(Exists(path));
}

TEST(ScratchFolder, NoTemporaryFolderNoScratchFolder) {
  TempHome home;
  setenv("TMPDIR", home.File("missing").c_str(), 1);
  plat::ScratchFolder scratch;
  EXPECT_FALSE(scratch.Create());
  EXPECT_EQ(scratch.Path(), "");
}

}  // namespace
