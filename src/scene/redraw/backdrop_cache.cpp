// BackdropCache: the texture of the view's full-screen layers, its capture and the copies back
// into a frame's rectangles.
#include "scene/redraw/backdrop_cache.h"

#include <GL/gl.h>

#include <cstdio>
#include <initializer_list>

// Keeps the view's pixels in one texture and draws chosen rectangles of them back later. Capture
// goes through Usable, which remembers Probe's answer, then copies the read buffer; Restore draws
// from that texture only while filled_ is set. Capture clears filled_ first and sets it last, so a
// refused capture leaves nothing to restore.
bool BackdropCache::Probe() {
  // Textures of any size (OpenGL 2.0), and a drawable without multisampling.
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0;
  if (version == nullptr || std::sscanf(version, "%d", &major) != 1 || major < 2) return false;
  GLint sampleBuffers = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize_);
  return sampleBuffers == 0;
}

bool BackdropCache::Usable() {
  if (probed_ == 0) probed_ = Probe() ? 1 : -1;
  return probed_ > 0;
}

bool BackdropCache::Capture(int width, int height) {
  filled_ = false;
  // Usable has to come first: its probe fills maxSize_, which is 0 until then.
  if (!Usable() || width <= 0 || height <= 0 || width > maxSize_ || height > maxSize_) return false;
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  if (texture_ == 0) {
    glGenTextures(1, &texture_);
    width_ = height_ = 0;
  }
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Storage is made again only when the size changes; a new texture has size 0 x 0, so it always
  // gets here. Without the nearest filter, the default minifying one would want mipmaps.
  if (width != width_ || height != height_) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    width_ = width;
    height_ = height;
  }
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  filled_ = true;
  return true;
}

bool BackdropCache::Restore(const DamageRect* rects, int count) {
  if (!filled_) return false;
  // Texels copied as they are, at the depth the clear leaves (the far plane), whatever was there.
  glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
  for (GLenum cap : {GL_LIGHTING, GL_FOG, GL_BLEND, GL_SCISSOR_TEST, GL_ALPHA_TEST}) glDisable(cap);
  glEnable(GL_TEXTURE_2D);
  // GL writes depth only while the test is enabled, hence GL_ALWAYS instead of disabling it.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // One unit is one pixel when the viewport has the captured size, and z = -1 lands on depth 1.
  glOrtho(0.0, width_, 0.0, height_, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // In a capture 800 wide, a rectangle with x 200 and width 100 takes s from 0.25 to 0.375, one
  // texel per pixel.
  const double sx = 1.0 / width_, sy = 1.0 / height_;
  glBegin(GL_QUADS);
  for (int i = 0; i < count; ++i) {
    const DamageRect& r = rects[i];
    const int x1 = r.x + r.width, y1 = r.y + r.height;
    glTexCoord2d(r.x * sx, r.y * sy);
    glVertex3i(r.x, r.y, -1);
    glTexCoord2d(x1 * sx, r.y * sy);
    glVertex3i(x1, r.y, -1);
    glTexCoord2d(x1 * sx, y1 * sy);
    glVertex3i(x1, y1, -1);
    glTexCoord2d(r.x * sx, y1 * sy);
    glVertex3i(r.x, y1, -1);
  }
  glEnd();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
  return true;
}

// Clearing probed_ makes the next Usable ask the context again.
void BackdropCache::Release() {
  if (texture_ != 0) glDeleteTextures(1, &texture_);
  texture_ = 0;
  width_ = height_ = 0;
  filled_ = false;
  probed_ = 0;
}
