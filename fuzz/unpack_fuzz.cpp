// Fuzzes the unpacker: any plain file, packed the way the build packs resources, written to a
// scratch folder and unpacked there, must come back byte for byte under the right name.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/packed_resource.h"
#include "assets/unpack_table.h"

namespace {

// One scratch folder per run, emptied and removed at exit.
char g_folder[4096];
const char* const kNames[] = {"Music", "BackGround0", "fish3", "music", "Music1"};

std::string ScratchFolder() {
  if (!g_folder[0]) {
    const char* tmp = getenv("TMPDIR");
    std::snprintf(g_folder, sizeof g_folder, "%s/unpack_fuzz_XXXXXX", tmp && *tmp ? tmp : "/tmp");
    if (!mkdtemp(g_folder)) std::abort();
    std::atexit([] {
      for (const char* name : kNames) {
        for (const char* ext : {".ad", ".bmp", ".wav"})
          unlink((std::string(g_folder) + "/" + name + ext).c_str());
      }
      rmdir(g_folder);
    });
  }
  return std::string(g_folder) + "/";
}

void Check(bool ok) {
  if (!ok) std::abort();
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  Check(f != nullptr);
  int c;
  while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<std::uint8_t>(c));
  std::fclose(f);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte picks the base name (and with it the plain file's extension); the rest is
  // the plain file.
  const std::string name = kNames[data[0] % (sizeof kNames / sizeof kNames[0])];
  const std::vector<std::uint8_t> plain(data + 1, data + size);
  std::vector<std::uint8_t> packed(plain.size());
  for (std::size_t k = 0; k < plain.size(); ++k)
    packed[k] = static_cast<std::uint8_t>(plain[k] - UnpackTableEntry(k));

  const std::string folder = ScratchFolder();
  const std::string out = folder + name + (name == "Music" ? ".wav" : ".bmp");
  // A longer file left by an earlier input must not show through.
  Check(WriteFile(out, std::vector<std::uint8_t>(plain.size() + 7, 0xAA)));
  Check(WriteFile(folder + name + ".ad", packed));
  Check(UnpackFile(folder, name));
  Check(ReadFile(out) == plain);
  DeleteFileAt(folder + name + ".ad");
  DeleteFileAt(out);
  return 0;
}
