// OpenRegularFile: a non-blocking open, then fstat on the descriptor itself, so what is checked
// is what is read.
#include "platform/os/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace plat {

Fd OpenRegularFile(const std::string& path, std::int64_t* size) {
  Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.Valid()) return fd;
  struct stat st;
  if (fstat(fd.Get(), &st) != 0) {
    const int error = errno;
    fd.Close();
    errno = error;
    return fd;
  }
  if (!S_ISREG(st.st_mode)) {
    fd.Close();
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return fd;
  }
  if (size) *size = static_cast<std::int64_t>(st.st_size);
  return fd;
}

}  // namespace plat
