// An offscreen OSMesa context for GL tests: makes itself current, reads pixels back and
// saves what it drew as a PNG artefact.
#pragma once
#include <GL/osmesa.h>
#include <stb/stb_image_write.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class OffscreenGl {
 public:
  OffscreenGl(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4) {
    context_ = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
    if (context_) OSMesaMakeCurrent(context_, pixels_.data(), GL_UNSIGNED_BYTE, width, height);
  }
  ~OffscreenGl() {
    // OSMesa crashes when a context is destroyed with drawing still queued.
    if (context_) {
      glFinish();
      OSMesaDestroyContext(context_);
    }
  }
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;

  bool ok() const { return context_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }

  // RGBA of the pixel at (x, y), origin at the bottom left as GL counts; finishes GL first.
  std::array<std::uint8_t, 4> Pixel(int x, int y) {
    glFinish();
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }

  // The whole buffer, RGBA from the bottom row up; finishes GL first.
  const std::vector<std::uint8_t>& Pixels() {
    glFinish();
    return pixels_;
  }

  // Writes the buffer (top row first) to QF_ARTIFACT_DIR/name.png; returns the path.
  std::string SavePng(const std::string& name) {
    glFinish();
    std::string dir = QF_ARTIFACT_DIR;
    mkdir(dir.c_str(), 0755);
    std::string path = dir + "/" + name + ".png";
    std::vector<std::uint8_t> flipped(pixels_.size());
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
      std::copy_n(&pixels_[(height_ - 1 - y) * row], row, &flipped[y * row]);
    stbi_write_png(path.c_str(), width_, height_, 4, flipped.data(), static_cast<int>(row));
    return path;
  }

 private:
  int width_, height_;
  std::vector<std::uint8_t> pixels_;
  OSMesaContext context_ = nullptr;
};
