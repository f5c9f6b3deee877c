// DecodePictureFile: the user's own pictures (JPEG, PNG, BMP and the other formats stb_image
// knows) decoded into pixels, with their size bounded before any pixel memory is taken.
#pragma once
#include <memory>
#include <string>

// Larger pictures are refused like damaged ones: a side or a pixel count beyond these would
// only cost memory and start-up time for a texture the driver scales down anyway.
constexpr int kMaxPictureSide = 8192;
constexpr long long kMaxPicturePixels = 32LL * 1024 * 1024;

struct DecodedPicture {
  struct Free {
    void operator()(unsigned char* pixels) const;
  };
  std::unique_ptr<unsigned char, Free> pixels;  // rows top first, `channels` bytes a pixel
  int width = 0, height = 0;
  int channels = 0;  // 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA
};

// How a decode ended: with pixels; refused (missing, unreadable, a FIFO, not a picture,
// damaged, too large); or with a fault of the decoder itself (it crashed or ran out of time).
enum class PictureDecodeEnd { kDecoded, kRefused, kDecoderFault };

// True with the pixels in `out` when the file is a regular file holding a picture within the
// bounds; false for anything else. The decoder runs in a child process, so a picture that
// crashes it or holds it up costs only that picture.
bool DecodePictureFile(const std::string& path, DecodedPicture& out,
                       PictureDecodeEnd* end = nullptr);
// The same decode in this process, for a caller that has seen the picture decode without a
// fault already (the fuzz target, for the decoder's coverage).
bool DecodePictureFileInProcess(const std::string& path, DecodedPicture& out);
