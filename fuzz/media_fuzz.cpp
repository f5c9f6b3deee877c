// Fuzzes the media player's decoder on arbitrary file contents: open, decode a little, seek,
// decode again. Damaged files must be refused or decoded without a crash or a hang.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/audio/media_decoder.h"

namespace {

// One scratch file per run, removed at exit (a plain array outlives every destructor).
char g_scratch[4096];

const char* ScratchFile() {
  if (!g_scratch[0]) {
    const char* tmp = getenv("TMPDIR");
    std::snprintf(g_scratch, sizeof g_scratch, "%s/media_fuzz_XXXXXX", tmp && *tmp ? tmp : "/tmp");
    int fd = mkstemp(g_scratch);
    if (fd >= 0) close(fd);
    std::atexit([] { unlink(g_scratch); });
  }
  return g_scratch;
}

void DecodeSome(plat::MediaDecoder& decoder, int pieces) {
  for (int i = 0; i < pieces; ++i) {
    const int16_t* samples = nullptr;
    int frames = 0;
    if (decoder.Next(&samples, &frames) == plat::MediaDecoder::Status::kEnd) return;
    // Touch every sample handed out, so a short buffer shows up under the sanitizer.
    volatile int sum = 0;
    for (int k = 0; k < frames * 2; ++k) sum = sum + samples[k];
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = ScratchFile();
  FILE* file = std::fopen(path, "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  plat::MediaDecoder decoder;
  if (decoder.Open(path)) {
    DecodeSome(decoder, 16);
    decoder.SeekMs(decoder.LengthMs() / 2);
    DecodeSome(decoder, 16);
  }
  return 0;
}
