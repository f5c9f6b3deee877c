// OpenRegularFile: opening a file that is read as a whole or as a stream, such as a picture,
// a piece of music or a settings file, without ever waiting on what the path names.
#pragma once
#include <cstdint>
#include <string>

#include "platform/os/fd.h"

namespace plat {

// Opens `path` read-only and close-on-exec, and keeps it only when it is a regular file. The
// open does not wait: a FIFO, a device or a socket at the path can neither hang the caller nor
// be read. An empty Fd when the path cannot be opened (errno says why, ENOENT for a missing
// file) or names anything but a regular file (errno is EISDIR for a folder, EINVAL otherwise).
// `size`, when given, receives the file's size. The descriptor is left non-blocking, which
// changes nothing for a regular file.
Fd OpenRegularFile(const std::string& path, std::int64_t* size = nullptr);

}  // namespace plat
