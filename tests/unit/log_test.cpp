// plat::Log: one whole line on standard error with the program's name in front, whatever the
// length of the message.
#include "platform/os/log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Standard error goes to a file for the life of the object.
class CapturedStderr {
 public:
  CapturedStderr() {
    char path[] = "/tmp/qf-log-XXXXXX";
    file_ = mkstemp(path);
    unlink(path);
    std::fflush(stderr);
    saved_ = dup(2);
    dup2(file_, 2);
  }
  ~CapturedStderr() {
    dup2(saved_, 2);
    close(saved_);
    close(file_);
  }
  std::string Text() const {
    std::string text;
    char buffer[4096];
    ssize_t n;
    for (off_t at = 0; (n = pread(file_, buffer, sizeof buffer, at)) > 0; at += n)
      text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }

 private:
  int file_ = -1;
  int saved_ = -1;
};

TEST(Log, WritesOneWholeLineWithTheProgramsName) {
  const std::string longWord(10000, 'x');
  CapturedStderr captured;
  plat::Log("cannot play \"%s\": %s (%d)", "a b.mp3", "no codec", 7);
  plat::Log("%s", longWord.c_str());
  plat::Log("%s", "");
  EXPECT_EQ(captured.Text(),
            "quillfin: cannot play \"a b.mp3\": no codec (7)\n"
            "quillfin: " +
                longWord +
                "\n"
                "quillfin: \n");
}

}  // namespace
