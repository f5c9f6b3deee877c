// FitPictureToSheet and LoadBackdropPicture.
#include "scene/backdrop_picture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace {

// GLU's scaler may read two rows past the end of what it is given (see assets/texture.cpp).
constexpr std::size_t kScalerSlackRows = 2;

}  // namespace

SheetPixels FitPictureToSheet(const DecodedPicture& picture, double aspect) {
  SheetPixels out;
  const int w = picture.width, h = picture.height, c = picture.channels;
  if (!picture.pixels || w <= 0 || h <= 0 || c < 1 || c > 4 || !(aspect > 0)) return out;
  // The crop: full width and a band of rows, or full height and a band of columns.
  int cropW = w, cropH = h;
  if (static_cast<double>(w) / h > aspect) {
    cropW = std::max(1, static_cast<int>(std::lround(h * aspect)));
  } else {
    cropH = std::max(1, static_cast<int>(std::lround(w / aspect)));
  }
  const int left = (w - cropW) / 2, top = (h - cropH) / 2;
  const double scale =
      std::min(1.0, static_cast<double>(kMaxSheetTextureSide) / std::max(cropW, cropH));
  out.width = std::max(1, static_cast<int>(cropW * scale));
  out.height = std::max(1, static_cast<int>(cropH * scale));
  out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
  const unsigned char* pixels = picture.pixels.get();
  for (int y = 0; y < out.height; ++y) {
    // Row 0 of the texture is the crop's bottom row.
    const int sy =
        top + cropH - 1 - static_cast<int>(static_cast<long long>(y) * cropH / out.height);
    for (int x = 0; x < out.width; ++x) {
      // Texel 0 of a row is the crop's rightmost column.
      const int sx =
          left + cropW - 1 - static_cast<int>(static_cast<long long>(x) * cropW / out.width);
      const unsigned char* p = pixels + (static_cast<std::size_t>(sy) * w + sx) * c;
      std::uint8_t* q = &out.rgb[(static_cast<std::size_t>(y) * out.width + x) * 3];
      if (c >= 3) {
        q[0] = p[0];
        q[1] = p[1];
        q[2] = p[2];
      } else {
        q[0] = q[1] = q[2] = p[0];
      }
    }
  }
  return out;
}

bool LoadBackdropPicture(const std::string& path, double aspect, unsigned int& texture) {
  DecodedPicture picture;
  if (!DecodePictureFile(path, picture)) return false;
  SheetPixels sheet = FitPictureToSheet(picture, aspect);
  if (sheet.rgb.empty()) return false;
  sheet.rgb.resize(sheet.rgb.size() + kScalerSlackRows * 3 * sheet.width, 0);
  if (texture == 0) glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB, sheet.width, sheet.height, GL_RGB, GL_UNSIGNED_BYTE,
                    sheet.rgb.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  return true;
}
