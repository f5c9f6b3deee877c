// Fuzzes the decoding of the user's background pictures with arbitrary file contents: the
// decode in its child process with the size bound, then (unless the decoder faulted there)
// the same decode here, where the fuzzer sees its coverage and both must agree, and for small
// pictures SOIL's texture on an offscreen GL context with the picture list's flags.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/picture_decoder.h"
#include "dialogs/custom_background_dlg.h"
#include "dialogs/picture_texture.h"
#include "gl_scratch.h"

// SOIL finds its extension functions through GLX; here they come from OSMesa.
extern "C" void (*glXGetProcAddressARB(const unsigned char* name))() {
  return reinterpret_cast<void (*)()>(OSMesaGetProcAddress(reinterpret_cast<const char*>(name)));
}

// Mesa keeps a few allocations of its own for the life of the process; they are not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libOSMesa\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static GlScratch context("picture-fuzz");
  std::FILE* f = std::fopen(context.path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  DecodedPicture picture;
  PictureDecodeEnd end = PictureDecodeEnd::kRefused;
  const bool decoded = DecodePictureFile(context.path, picture, &end);
  if (decoded != (end == PictureDecodeEnd::kDecoded)) std::abort();
  if (end == PictureDecodeEnd::kDecoderFault) return 0;
  DecodedPicture here;
  const bool decodedHere = DecodePictureFileInProcess(context.path, here);
  if (decodedHere != decoded || here.width != picture.width || here.height != picture.height ||
      here.channels != picture.channels)
    std::abort();
  if (!decoded) return 0;
  if (picture.width < 1 || picture.height < 1 || picture.width > kMaxPictureSide ||
      picture.height > kMaxPictureSide || picture.channels < 1 || picture.channels > 4)
    std::abort();
  // Touch every byte the decoder promised, so a short buffer shows up at once.
  const std::size_t bytes =
      static_cast<std::size_t>(picture.width) * picture.height * picture.channels;
  unsigned sum = 0;
  for (std::size_t i = 0; i < bytes; ++i) sum += picture.pixels.get()[i];
  if (sum == 0xFFFFFFFFu) std::puts("");
  if (static_cast<long long>(picture.width) * picture.height <= 256 * 256) {
    unsigned int texture = CreatePictureTexture(picture, CCustomBackgroundDlg::kTextureFlags);
    glDeleteTextures(1, &texture);
  }
  return 0;
}
