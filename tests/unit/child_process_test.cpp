// The child-process service: what a child sends arrives whole, every way a child can end is
// told apart, a deadline ends a child that hangs, and no child is ever left unreaped.
#include "platform/os/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/os/fd_io.h"
#include "platform/os/monotonic_clock.h"

namespace plat {
namespace {

void ExpectNoChildren() {
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

// Sends a buffer larger than a pipe holds, so the reader must take it in many pieces.
constexpr std::size_t kBig = 1 << 20;
int SendBig(int output, void*) {
  std::string bytes(kBig, '\0');
  for (std::size_t i = 0; i < kBig; ++i) bytes[i] = static_cast<char>(i * 7);
  return WriteAll(output, bytes.data(), bytes.size()) ? 3 : 1;
}
int Hang(int, void*) {
  for (;;) pause();
}
int Crash(int, void*) {
  raise(SIGSEGV);
  return 0;
}
int SendNothing(int, void*) { return 0; }

TEST(ChildProcess, OutputArrivesWholeAndTheExitStatusIsReported) {
  ChildProcess child;
  ASSERT_TRUE(child.Start(&SendBig, nullptr, 20000));
  EXPECT_TRUE(child.Running());
  std::string got(kBig, '\1');
  ASSERT_TRUE(child.ReadOutput(&got[0], got.size()));
  for (std::size_t i = 0; i < kBig; ++i) ASSERT_EQ(got[i], static_cast<char>(i * 7)) << i;
  const ChildEnd end = child.Wait();
  EXPECT_EQ(end.kind, ChildEnd::kExited);
  EXPECT_EQ(end.value, 3);
  EXPECT_FALSE(child.Running());
  ExpectNoChildren();
}

TEST(ChildProcess, EveryWayOfEndingIsToldApart) {
  {
    ChildProcess child;
    ASSERT_TRUE(child.Start(&Crash, nullptr, 20000));
    const ChildEnd end = child.Wait();
    EXPECT_EQ(end.kind, ChildEnd::kSignalled);
    EXPECT_EQ(end.value, SIGSEGV);
  }
  {
    // Asked for more than it sends: the read fails at its end of output, not at the deadline.
    ChildProcess child;
    ASSERT_TRUE(child.Start(&SendNothing, nullptr, 20000));
    char byte;
    const std::int64_t before = MonotonicMs();
    EXPECT_FALSE(child.ReadOutput(&byte, 1));
    EXPECT_LT(MonotonicMs() - before, 10000);
    EXPECT_EQ(child.Wait().kind, ChildEnd::kExited);
  }
  {
    ChildProcess child;
    ASSERT_TRUE(child.Start(&Hang, nullptr, 200));
    char byte;
    EXPECT_FALSE(child.ReadOutput(&byte, 1));  // the deadline passes with nothing sent
    const ChildEnd end = child.Wait();
    EXPECT_EQ(end.kind, ChildEnd::kKilledAtDeadline);
    EXPECT_EQ(end.value, SIGKILL);
  }
  {
    char name[] = "no-such-program";
    char* argv[] = {name, nullptr};
    ChildProcess child;
    ASSERT_TRUE(child.Exec("/nonexistent/no-such-program", argv, kNoDeadline));
    const ChildEnd end = child.Wait();
    EXPECT_EQ(end.kind, ChildEnd::kFailedToStart);
    EXPECT_EQ(end.value, ENOENT);
  }
  {
    char sh[] = "sh", c[] = "-c", script[] = "exit 5";
    char* argv[] = {sh, c, script, nullptr};
    ChildProcess child;
    ASSERT_TRUE(child.Exec("/bin/sh", argv, kNoDeadline));
    const ChildEnd end = child.Wait();
    EXPECT_EQ(end.kind, ChildEnd::kExited);
    EXPECT_EQ(end.value, 5);
  }
  {
    ChildProcess never;
    EXPECT_EQ(never.Wait().kind, ChildEnd::kFailedToStart);
  }
  ExpectNoChildren();
}

// The message loop's way: looks that never wait, a deadline that still ends a hung child.
TEST(ChildProcess, PollingNeverWaitsAndStillEndsAHungChild) {
  ChildProcess child;
  ASSERT_TRUE(child.Start(&Hang, nullptr, 2000));
  ChildEnd end;
  int looks = 0;
  const std::int64_t stop = MonotonicMs() + 20000;
  bool ended = false;
  while (!ended && MonotonicMs() < stop) {
    // A look that waited for the hung child would last until its deadline.
    const std::int64_t before = MonotonicMs();
    ended = child.Poll(&end);
    EXPECT_LT(MonotonicMs() - before, 1000) << "a look waited";
    ++looks;
    usleep(2000);
  }
  ASSERT_TRUE(ended);
  EXPECT_GT(looks, 10);
  EXPECT_EQ(end.kind, ChildEnd::kKilledAtDeadline);
  ExpectNoChildren();
}

TEST(ChildProcess, ReleasedChildRunsOnAndAWatchedOneDiesWithItsOwner) {
  {
    char sleep[] = "sleep", seconds[] = "0.3";
    char* argv[] = {sleep, seconds, nullptr};
    ChildProcess child;
    ASSERT_TRUE(child.Exec("/bin/sleep", argv, kNoDeadline));
    ChildEnd end;
    EXPECT_FALSE(child.WaitUntil(MonotonicMs() + 50, &end));
    child.Release();
    EXPECT_FALSE(child.Running());
  }
  // Neither killed nor reaped by its watcher: it ends on its own, and this process, its
  // parent, reaps it (in the opener's case the parent is gone and the system does).
  int status = 0;
  ASSERT_GT(waitpid(-1, &status, 0), 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  {
    ChildProcess watched;
    ASSERT_TRUE(watched.Start(&Hang, nullptr, kNoDeadline));
  }
  ExpectNoChildren();
}

}  // namespace
}  // namespace plat
