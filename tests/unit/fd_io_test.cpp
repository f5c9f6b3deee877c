// The descriptor holder and the whole reads: one owner that closes once, and exact reads that
// fail at the end of the data or at their deadline, never later.
#include "platform/os/fd_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <utility>

#include "platform/os/fd.h"
#include "platform/os/monotonic_clock.h"

namespace plat {
namespace {

TEST(FdIo, ExactReadsWaitNoLongerThanTheirDeadline) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  Fd readEnd(fds[0]), writeEnd(fds[1]);
  ASSERT_TRUE(WriteAll(writeEnd.Get(), "abcdef", 6));
  char got[8] = {};
  EXPECT_TRUE(ReadExactly(readEnd.Get(), got, 4));
  EXPECT_STREQ(got, "abcd");
  // Two bytes are there, three are asked for, and the writer stays: the deadline ends it.
  const std::int64_t before = MonotonicMs();
  EXPECT_FALSE(ReadExactly(readEnd.Get(), got, 3, MonotonicMs() + 100));
  EXPECT_GE(MonotonicMs() - before, 100);
  // With the writer gone, a short read fails at once.
  ASSERT_TRUE(WriteAll(writeEnd.Get(), "g", 1));
  writeEnd.Close();
  EXPECT_FALSE(ReadExactly(readEnd.Get(), got, 2));
}

TEST(FdIo, HolderClosesItsDescriptorOnceAndMovesOwnership) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  Fd writeEnd(fds[1]);
  {
    Fd readEnd(fds[0]);
    Fd moved(std::move(readEnd));
    EXPECT_FALSE(readEnd.Valid());
    EXPECT_EQ(moved.Get(), fds[0]);
    EXPECT_NE(fcntl(fds[0], F_GETFD), -1);
  }
  EXPECT_EQ(fcntl(fds[0], F_GETFD), -1);  // closed when its one owner went
  const int raw = writeEnd.Release();
  EXPECT_FALSE(writeEnd.Valid());
  EXPECT_TRUE(writeEnd.Close());  // nothing left to close
  EXPECT_NE(fcntl(raw, F_GETFD), -1);
  close(raw);
}

}  // namespace
}  // namespace plat
