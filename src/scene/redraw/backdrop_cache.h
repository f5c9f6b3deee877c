// BackdropCache: a copy of the view's full-screen layers that a frame restores where it redraws
// instead of drawing those layers again.
#pragma once

#include "scene/damage_rect.h"

// The clear, the background quad and the backdrop sheet give the same colour at every pixel from
// one frame to the next while the whole picture stays as it is. Drawn once into the drawable and
// copied into a texture, they are put back into a frame's rectangles texel for texel: one draw of
// screen-aligned quads, nearest, unlit, replacing, at the far plane's depth, which on a software
// renderer costs a fraction of the scissored clear and sheet in each rectangle (a blit per
// rectangle, colour and depth, costs more than they do on llvmpipe). The depth is the clear's,
// not the layers': the fish, text and bubbles drawn after it all lie in front of the background
// quad and the sheet, so they win there either way. The owner decides when what the cache holds
// is stale; the cache only knows the size it was captured at.
//
// It needs textures of any size (OpenGL 2.0) and a drawable without multisampling (a copy from
// one would be resolved); Usable is false otherwise, and the frame draws the layers.
class BackdropCache {
 public:
  BackdropCache() = default;
  ~BackdropCache() = default;
  BackdropCache(const BackdropCache&) = delete;
  BackdropCache& operator=(const BackdropCache&) = delete;

  // Whether the current context can keep the cache (asked of the context once, until Release).
  bool Usable();
  // Copies the drawable's read buffer, width x height pixels from the origin, into the cache,
  // which then holds it; false (and the cache holding nothing) when it cannot.
  bool Capture(int width, int height);
  // Whether it holds a capture of width x height pixels.
  bool Holds(int width, int height) const {
    return filled_ && width == width_ && height == height_;
  }
  // Draws the cached pixels into `count` rectangles of the drawable, at the far plane's depth,
  // with the GL state left as it was; false when it holds nothing.
  bool Restore(const DamageRect* rects, int count);
  // Forgets what it holds (the texture is reused by the next capture).
  void Forget() { filled_ = false; }
  // Deletes its texture in the current context and forgets the context's answers; for a
  // context going away or a new one.
  void Release();

 private:
  bool Probe();

  int probed_ = 0;  // 0: not asked yet, 1: usable, -1: not
  unsigned int texture_ = 0;
  int maxSize_ = 0;
  int width_ = 0, height_ = 0;
  bool filled_ = false;
};
