// pack IN OUT: writes the packed form of a plain file, the payload of an "RCAD" resource.
// Byte k of the output is byte k of the input minus the unpack table's entry for k.
#include <cstdio>
#include <vector>

#include "assets/unpack_table.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pack IN OUT\n");
    return 2;
  }
  std::FILE* in = std::fopen(argv[1], "rb");
  if (!in) {
    std::fprintf(stderr, "pack: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<std::uint8_t> bytes;
  int ch;
  while ((ch = std::fgetc(in)) != EOF) bytes.push_back(static_cast<std::uint8_t>(ch));
  std::fclose(in);
  for (std::size_t k = 0; k < bytes.size(); ++k)
    bytes[k] = static_cast<std::uint8_t>(bytes[k] - UnpackTableEntry(k));
  std::FILE* out = std::fopen(argv[2], "wb");
  bool ok = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (out && std::fclose(out) != 0) ok = false;
  if (!ok) {
    std::fprintf(stderr, "pack: cannot write %s\n", argv[2]);
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
