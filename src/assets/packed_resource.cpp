// ExtractPackedResource, UnpackFile, DeleteFileAt: the built-in pictures and sound are written
// from the executable into the platform folder and unpacked there.
#include "assets/packed_resource.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "assets/unpack_table.h"
#include "platform/os/fd.h"
#include "platform/os/fd_io.h"
#include "platform/os/log.h"
#include "platform/os/resources.h"
#include "platform/os/transient_files.h"
#include "res/resource_ids.h"

namespace {

// Our files are private to the user, and a symbolic link planted at one of the fixed names
// is refused rather than followed; an older, longer file is cut to the new length. Until
// DeleteFileAt, a signal that ends the program removes the file.
int CreateForWriting(const std::string& path) {
  return plat::TransientFiles::Open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                                    0600);
}

// Turns `n` packed bytes into plain ones in place; `entry` is the table entry of the first
// and is left at the one of the byte after the last.
void UnpackBytes(unsigned char* bytes, std::size_t n, std::size_t& entry) {
  for (std::size_t i = 0; i < n; ++i) {
    bytes[i] = static_cast<unsigned char>(bytes[i] + kUnpackTable[entry]);
    if (++entry == kUnpackTableSize) entry = 0;
  }
}

void ReportUnwritable(const std::string& path) {
  plat::Log("cannot write %s: %s", path.c_str(), std::strerror(errno));
}

}  // namespace

int ExtractPackedResource(int id, const std::string& folder, const std::string& name) {
  const plat::ResourceEntry* res = plat::Resources::Find(res::kPackedType, id);
  if (!res) return 0;
  const std::string packedPath = folder + name + ".ad";
  plat::Fd out(CreateForWriting(packedPath));
  if (!out.Valid()) {
    ReportUnwritable(packedPath);
    return 0;
  }
  const bool written = plat::WriteAll(out.Get(), res->data, res->size);
  // The copy in the file is the one read from now on.
  plat::Resources::Release(res);
  if (!written || !out.Close()) {
    ReportUnwritable(packedPath);
    DeleteFileAt(packedPath);
    return 0;
  }
  if (!UnpackFile(folder, name)) {
    DeleteFileAt(packedPath);
    return 0;
  }
  return 1;
}

bool UnpackFile(const std::string& folder, const std::string& name) {
  const std::string inPath = folder + name + ".ad";
  const std::string outPath = folder + name + (name == "Music" ? ".wav" : ".bmp");
  plat::Fd in(open(inPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!in.Valid()) {
    plat::Log("cannot open infile %s: %s", inPath.c_str(), std::strerror(errno));
    return false;
  }
  plat::Fd out(CreateForWriting(outPath));
  if (!out.Valid()) {
    plat::Log("cannot open outfile %s: %s", outPath.c_str(), std::strerror(errno));
    return false;
  }
  unsigned char buffer[65536];
  // The table entry of the next byte, stepped along instead of worked out per byte.
  std::size_t entry = UnpackTableEntryIndex(0);
  for (;;) {
    ssize_t n = read(in.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      plat::Log("cannot read %s: %s", inPath.c_str(), std::strerror(errno));
      DeleteFileAt(outPath);
      return false;
    }
    if (n == 0) break;
    UnpackBytes(buffer, static_cast<std::size_t>(n), entry);
    if (!plat::WriteAll(out.Get(), buffer, static_cast<std::size_t>(n))) {
      ReportUnwritable(outPath);
      DeleteFileAt(outPath);
      return false;
    }
  }
  if (!out.Close()) {
    ReportUnwritable(outPath);
    DeleteFileAt(outPath);
    return false;
  }
  return true;
}

void DeleteFileAt(const std::string& path) {
  unlink(path.c_str());
  plat::TransientFiles::Forget(path);
}

std::vector<std::uint8_t> UnpackInMemory(int id) {
  std::vector<std::uint8_t> bytes;
  const plat::ResourceEntry* res = plat::Resources::Find(res::kPackedType, id);
  if (!res) return bytes;
  try {
    bytes.assign(res->data, res->data + res->size);
  } catch (const std::bad_alloc&) {
    bytes.clear();
  }
  plat::Resources::Release(res);
  std::size_t entry = UnpackTableEntryIndex(0);
  UnpackBytes(bytes.data(), bytes.size(), entry);
  return bytes;
}
