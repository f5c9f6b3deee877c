// plat::WaylandFramebuffer: a GL framebuffer of the host's context, with colour and depth, that
// keeps its pixels from one frame to the next (no swap hands it another buffer).
#pragma once

namespace plat {

class WaylandFramebuffer {
 public:
  WaylandFramebuffer() = default;
  // With the context current: the GL objects go with it.
  ~WaylandFramebuffer() { Release(); }
  WaylandFramebuffer(const WaylandFramebuffer&) = delete;
  WaylandFramebuffer& operator=(const WaylandFramebuffer&) = delete;

  // Makes it, or makes it again at another size (its pixels then are unknown), with the
  // context current. False when GL cannot.
  bool Create(int width, int height);
  // Draws into it and reads from it from now on.
  void Bind() const;
  void Release();

 private:
  unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
};

}  // namespace plat
