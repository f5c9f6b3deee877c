// The program under a hostile file system: a read-only or full platform folder, the settings
// file replaced by a folder, links planted where pictures are unpacked. Each time it keeps
// running, leaves on Escape, and the user's settings come through whole.
#include <sys/mount.h>
#include <sys/statvfs.h>

#include "fault_support.h"

namespace {

using e2e::kTitle;
using e2e::Ms;
using e2e::WindowInfo;

// The user (or an administrator) has made the folder or the file read-only, or the file
// unreadable: the program runs on its defaults and writes nothing at all.
TEST(Faults, ReadOnlySettingsAreLeftExactlyAsTheyWere) {
  struct Case {
    const char* name;
    mode_t folderMode, fileMode;
  };
  for (const Case& c : {Case{"read-only folder", 0500, 0600}, Case{"read-only file", 0700, 0400},
                        Case{"unreadable file", 0700, 0000}}) {
    SCOPED_TRACE(c.name);
    e2e::Session s;
    ASSERT_TRUE(s.ok()) << s.error();
    ASSERT_EQ(mkdir(s.PlatformFolder().c_str(), 0700), 0);
    ASSERT_TRUE(e2e::WriteFile(s.SettingsPath(), e2e::UserSettings()));
    std::vector<std::string> as;
    std::string why;
    if (!e2e::Unprivileged(s, &as, &why)) GTEST_SKIP() << why;
    ASSERT_EQ(chmod(s.SettingsPath().c_str(), c.fileMode), 0);
    ASSERT_EQ(chmod(s.PlatformFolder().c_str(), c.folderMode), 0);

    EXPECT_TRUE(e2e::RunsAndQuits(s, s.Launch(as)));
    chmod(s.PlatformFolder().c_str(), 0700);
    chmod(s.SettingsPath().c_str(), 0600);
    // Not a byte changed, and no picture, sound or temporary file of ours left behind.
    EXPECT_EQ(e2e::ReadFile(s.SettingsPath()), e2e::UserSettings());
    EXPECT_EQ(e2e::FolderEntries(s.PlatformFolder()),
              std::vector<std::string>{"QuillfinScrSet.ini"});
  }
}

// A tiny file system mounted on the platform folder: first with no room at all, then with room
// for the small pictures and the settings but not for the backdrop (1.5 MB).
TEST(Faults, FullFileSystemUnderThePlatformFolder) {
  struct Case {
    const char* name;
    unsigned long leaveFreeKb;
  };
  for (const Case& c : {Case{"full", 0}, Case{"room for small files", 256}}) {
    SCOPED_TRACE(c.name);
    e2e::Session s;
    ASSERT_TRUE(s.ok()) << s.error();
    std::string why;
    if (!e2e::PrivateMounts(&why)) GTEST_SKIP() << "needs a private mount namespace: " << why;
    const std::string folder = s.PlatformFolder();
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=2m,mode=0700"), 0)
        << std::strerror(errno);
    ASSERT_TRUE(e2e::WriteFile(s.SettingsPath(), e2e::UserSettings()));
    // Fill it up to the room the case leaves.
    {
      std::ofstream filler(folder + "/filler", std::ios::binary);
      struct statvfs fs;
      ASSERT_EQ(statvfs(folder.c_str(), &fs), 0);
      const unsigned long long freeKb = fs.f_bavail * fs.f_frsize / 1024;
      const std::string block(1024, 'x');
      for (unsigned long long k = 0; c.leaveFreeKb < freeKb && k < freeKb - c.leaveFreeKb; ++k)
        filler << block;
      if (c.leaveFreeKb == 0) {
        for (int k = 0; k < 64 && filler; ++k) filler << block;  // the last blocks
      }
    }

    EXPECT_TRUE(e2e::RunsAndQuits(s, s.Launch()));
    const std::string text = e2e::ReadFile(s.SettingsPath());
    EXPECT_TRUE(e2e::KeepsUserLines(text));
    if (c.leaveFreeKb == 0) {
      EXPECT_EQ(text, e2e::UserSettings());
    }
    // Half-written files are removed, not left to fill the folder further.
    EXPECT_EQ(e2e::FolderEntries(folder),
              (std::vector<std::string>{"QuillfinScrSet.ini", "filler"}));
    umount2(folder.c_str(), MNT_DETACH);
  }
}

// The folder the built-in pictures are unpacked into takes no files: mounted read-only, or a
// file system with no room left. The pictures then come from the program's own memory, and
// the screen shows the aquarium (it was plain white), in the program of its own and in a saver
// copy, whose folder is in TMPDIR (which may also be missing).
TEST(Faults, BuiltInPicturesShowWhenTheirFolderTakesNoFiles) {
  enum class Where { kPlatformFolder, kSaverTemp };
  enum class How { kReadOnly, kFull, kMissing };
  struct Case {
    const char* name;
    Where where;
    How how;
  };
  const Case cases[] = {{"read-only platform folder", Where::kPlatformFolder, How::kReadOnly},
                        {"full platform folder", Where::kPlatformFolder, How::kFull},
                        {"saver, read-only TMPDIR", Where::kSaverTemp, How::kReadOnly},
                        {"saver, full TMPDIR", Where::kSaverTemp, How::kFull},
                        {"saver, missing TMPDIR", Where::kSaverTemp, How::kMissing}};
  std::string why;
  if (!e2e::PrivateMounts(&why)) GTEST_SKIP() << "needs a private mount namespace: " << why;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::Session s(800, 600);
    ASSERT_TRUE(s.ok()) << s.error();
    const std::string folder =
        c.where == Where::kPlatformFolder ? s.PlatformFolder() : s.home() + "/saver-tmp";
    if (c.how == How::kMissing) {
      s.SetEnv("TMPDIR", folder);
    } else {
      ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
      if (c.how == How::kReadOnly) {
        if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
                0) {
          umount2(folder.c_str(), MNT_DETACH);
          GTEST_SKIP() << "cannot mount " << folder << " read-only: " << std::strerror(errno);
        }
      } else if (mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a small file system: " << std::strerror(errno);
      }
      if (c.where == Where::kSaverTemp) s.SetEnv("TMPDIR", folder);
    }
    if (c.where == Where::kPlatformFolder) {
      WindowInfo w;
      int boxes = 0;
      const pid_t pid = s.Launch();
      EXPECT_TRUE(e2e::WaitForMainWindow(s, pid, &w, &boxes));
    } else {
      EXPECT_GT(s.Launch({}, {"--root"}), 0);
    }
    // The first frames are fogged white: wait for the scene.
    const auto deadline = std::chrono::steady_clock::now() + e2e::kStartTimeout;
    testing::AssertionResult seen = testing::AssertionFailure() << "no screenshot";
    while (!(seen = e2e::ShowsTheAquarium(s.Capture())) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(Ms{100});
    }
    s.Screenshot(std::string("pictures-from-memory-") + std::to_string(&c - cases));
    EXPECT_TRUE(seen);
    // And it moves: a second later the fish are elsewhere.
    const e2e::Image before = s.Capture();
    std::this_thread::sleep_for(Ms{1000});
    EXPECT_NE(before.rgb, s.Capture().rgb);
    if (c.how != How::kMissing) umount2(folder.c_str(), MNT_DETACH);
  }
}

// Something that is no file stands at the settings file's path: it is neither read (a FIFO
// would hang the start, a device would feed it forever) nor replaced.
TEST(Faults, SettingsPathThatIsNoFileIsLeftAlone) {
  for (const char* kind : {"folder", "fifo", "link to a device"}) {
    SCOPED_TRACE(kind);
    e2e::Session s;
    ASSERT_TRUE(s.ok()) << s.error();
    ASSERT_EQ(mkdir(s.PlatformFolder().c_str(), 0700), 0);
    const std::string path = s.SettingsPath();
    const std::string k = kind;
    if (k == "folder") {
      ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
      ASSERT_TRUE(e2e::WriteFile(path + "/inside", "mine\n"));
    } else if (k == "fifo") {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else {
      ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
    }

    EXPECT_TRUE(e2e::RunsAndQuits(s, s.Launch()));
    struct stat st;
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    if (k == "folder") {
      EXPECT_TRUE(S_ISDIR(st.st_mode));
      EXPECT_EQ(e2e::ReadFile(path + "/inside"), "mine\n");
    } else if (k == "fifo") {
      EXPECT_TRUE(S_ISFIFO(st.st_mode));
    } else {
      EXPECT_TRUE(S_ISLNK(st.st_mode));
    }
    EXPECT_EQ(e2e::FolderEntries(s.PlatformFolder()),
              std::vector<std::string>{"QuillfinScrSet.ini"});
  }
}

// The play list names what is no music file: a FIFO (whose open once blocked the start for
// good) or a folder. It is a track that cannot be played; the aquarium runs and Escape ends it.
TEST(Faults, PlayListNamingNoFileStillEndsOnEscape) {
  for (const char* kind : {"fifo", "folder"}) {
    SCOPED_TRACE(kind);
    e2e::Session s;
    ASSERT_TRUE(s.ok()) << s.error();
    ASSERT_EQ(mkdir(s.PlatformFolder().c_str(), 0700), 0);
    const std::string track = s.home() + "/track.mp3";
    if (std::string(kind) == "fifo") {
      ASSERT_EQ(mkfifo(track.c_str(), 0600), 0);
    } else {
      ASSERT_EQ(mkdir(track.c_str(), 0700), 0);
    }
    ASSERT_TRUE(e2e::WriteFile(s.SettingsPath(),
                               "[Custom Settings]\nOwnMusic=1\nMusicSum=1\n"
                               "MusicList0=" +
                                   track + "\n"));
    EXPECT_TRUE(e2e::RunsAndQuits(s, s.Launch()));
  }
}

// Someone who can write the folder plants a link at one of the fixed names the pictures are
// unpacked to: the program must not write through it into the file it points at.
TEST(Faults, LinkPlantedAtAnUnpackPathIsNeverFollowed) {
  for (const char* planted : {"BackGround0.ad", "BackGround0.bmp", "fish3.ad", "Particle1.bmp",
                              "Music.ad", "Music.wav"}) {
    SCOPED_TRACE(planted);
    e2e::Session s;
    ASSERT_TRUE(s.ok()) << s.error();
    ASSERT_EQ(mkdir(s.PlatformFolder().c_str(), 0700), 0);
    const std::string target = s.home() + "/precious.txt";
    const std::string precious = "the user's own file\n";
    ASSERT_TRUE(e2e::WriteFile(target, precious));
    ASSERT_EQ(symlink(target.c_str(), (s.PlatformFolder() + "/" + planted).c_str()), 0);

    EXPECT_TRUE(e2e::RunsAndQuits(s, s.Launch()));
    EXPECT_TRUE(e2e::ReadFile(target) == precious) << "the file the link names was written";
  }
}

}  // namespace
