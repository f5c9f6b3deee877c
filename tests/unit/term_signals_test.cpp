// The end on SIGTERM, SIGINT and SIGHUP, in a child process: the files that live only for a
// moment and the scratch folder go, and the signal itself ends the process, whichever thread
// it reached.
#include "platform/os/term_signals.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "../support/temp_home.h"
#include "platform/os/scratch_folder.h"
#include "platform/os/transient_files.h"

namespace {

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* e = readdir(dir)) {
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
        names.push_back(e->d_name);
    }
    closedir(dir);
  }
  return names;
}

// Runs `body` in a child with the handlers set, and returns how the child ended.
template <typename Body>
int StatusOfChild(Body body) {
  const pid_t pid = fork();
  if (pid == 0) {
    plat::EndOnTermSignals();
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

TEST(TermSignals, EndByTheSignalAfterRemovingWhatLivesOnlyNow) {
  struct Case {
    int signal;
    bool fromAnotherThread;  // the kernel may hand the signal to any thread
  };
  const Case cases[] = {{SIGTERM, false}, {SIGINT, false}, {SIGHUP, false},
                        {SIGTERM, true},  {SIGINT, true},  {SIGHUP, true}};
  for (const Case& c : cases) {
    TempHome home;
    const std::string picture = home.PlatformFolder() + "BackGround0.ad";
    const std::string forgotten = home.PlatformFolder() + "fish0.ad";
    const std::string scratchPath = home.File("tmp/scratch-path");
    const int status = StatusOfChild([&] {
      const int fd = plat::TransientFiles::Open(picture, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      if (fd < 0 || write(fd, "half", 4) != 4) _exit(3);
      // Deleted and forgotten by its maker, then made again by someone else: not ours to take.
      close(plat::TransientFiles::Open(forgotten, O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
      unlink(forgotten.c_str());
      plat::TransientFiles::Forget(forgotten);
      WriteBytes(forgotten, {1});
      plat::ScratchFolder scratch;
      if (!scratch.Create()) _exit(4);
      WriteBytes(scratch.Path() + "Music.ad", {1, 2});
      WriteBytes(scratchPath,
                 std::vector<unsigned char>(scratch.Path().begin(), scratch.Path().end()));
      if (c.fromAnotherThread) {
        std::thread other([&] { syscall(SYS_tgkill, getpid(), syscall(SYS_gettid), c.signal); });
        other.join();
        // The main thread gets it as soon as it can take it.
        for (;;) pause();
      }
      raise(c.signal);
      _exit(5);
    });
    const std::string label = std::string(strsignal(c.signal)) +
                              (c.fromAnotherThread ? " in another thread" : " in the main thread");
    ASSERT_TRUE(WIFSIGNALED(status)) << label << ": exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), c.signal) << label;
    EXPECT_FALSE(Exists(picture)) << label;
    EXPECT_TRUE(Exists(forgotten)) << label;
    const std::vector<unsigned char> made = ReadBytes(scratchPath);
    ASSERT_FALSE(made.empty()) << label;
    EXPECT_FALSE(Exists(std::string(made.begin(), made.end()))) << label;
  }
}

// Pictures may be unpacked on a thread of their own while the end runs on the main thread: no
// file that thread makes outlives the end, however the two meet.
TEST(TermSignals, NoFileAnotherThreadMakesOutlivesTheEnd) {
  for (int round = 0; round < 20; ++round) {
    TempHome home;
    const std::string folder = home.PlatformFolder();
    const int status = StatusOfChild([&] {
      std::thread maker([&] {
        for (int i = 0;; ++i) {
          const std::string path = folder + "fish" + std::to_string(i) + ".bmp";
          const int fd = plat::TransientFiles::Open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
          if (fd >= 0) {
            if (write(fd, "bm", 2) != 2) _exit(3);
            close(fd);
            unlink(path.c_str());
            plat::TransientFiles::Forget(path);
          }
        }
      });
      // The end comes while the thread is making files (the first round at once).
      usleep(static_cast<useconds_t>(round * 150));
      raise(SIGTERM);
      _exit(5);
    });
    ASSERT_TRUE(WIFSIGNALED(status))
        << "round " << round << ": exit status " << WEXITSTATUS(status);
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{}) << "round " << round;
  }
}

TEST(TermSignals, ARecordedFileIsForgottenOnceDeleted) {
  TempHome home;
  const std::string path = home.File("tmp/Music.wav");
  const int before = plat::TransientFiles::CountForTesting();
  const int fd = plat::TransientFiles::Open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_EQ(plat::TransientFiles::CountForTesting(), before + 1);
  EXPECT_LT(plat::TransientFiles::Open(home.File("missing/x"), O_WRONLY | O_CREAT, 0600), 0);
  EXPECT_EQ(plat::TransientFiles::CountForTesting(), before + 1) << "a file not made is recorded";
  unlink(path.c_str());
  plat::TransientFiles::Forget(path);
  EXPECT_EQ(plat::TransientFiles::CountForTesting(), before);
}

}  // namespace
