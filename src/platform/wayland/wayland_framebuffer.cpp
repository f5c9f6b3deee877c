// WaylandFramebuffer over the framebuffer-object entry points, looked up through EGL (a
// compatibility context of GL 3.0 or later has them all).
#include "platform/wayland/wayland_framebuffer.h"

#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>

namespace plat {
namespace {

// Keeps a colour and a depth renderbuffer attached to one framebuffer object, all reached through
// a table of GL entry points that is looked up once and then shared. Create fills the three names
// together and Release clears them together, so a nonzero framebuffer_ stands for the whole set.
// Bind uses the table unchecked and belongs after a Create that returned true.
struct FramebufferCalls {
  PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
  PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers;
  PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
  PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
  PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers;
  PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
  PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
  bool found;
};

template <typename T>
void Find(T& call, const char* name, bool& found) {
  call = reinterpret_cast<T>(eglGetProcAddress(name));
  // One failed lookup keeps this false, whatever later ones find.
  found = found && call != nullptr;
}

const FramebufferCalls& Calls() {
  // Filled on the first call only; later calls return the same table.
  static const FramebufferCalls calls = [] {
    FramebufferCalls c{};
    c.found = true;
    Find(c.genFramebuffers, "glGenFramebuffers", c.found);
    Find(c.deleteFramebuffers, "glDeleteFramebuffers", c.found);
    Find(c.bindFramebuffer, "glBindFramebuffer", c.found);
    Find(c.genRenderbuffers, "glGenRenderbuffers", c.found);
    Find(c.deleteRenderbuffers, "glDeleteRenderbuffers", c.found);
    Find(c.bindRenderbuffer, "glBindRenderbuffer", c.found);
    Find(c.renderbufferStorage, "glRenderbufferStorage", c.found);
    Find(c.framebufferRenderbuffer, "glFramebufferRenderbuffer", c.found);
    Find(c.checkFramebufferStatus, "glCheckFramebufferStatus", c.found);
    return c;
  }();
  return calls;
}

}  // namespace

bool WaylandFramebuffer::Create(int width, int height) {
  // The old objects go even when the new size is then refused: Create(0, 600) returns false and
  // leaves nothing to bind.
  Release();
  const FramebufferCalls& gl = Calls();
  if (!gl.found || width <= 0 || height <= 0) return false;
  gl.genFramebuffers(1, &framebuffer_);
  gl.genRenderbuffers(1, &colour_);
  gl.genRenderbuffers(1, &depth_);
  gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // As the window surfaces are: opaque colour, no alpha, and a 24-bit depth buffer.
  gl.bindRenderbuffer(GL_RENDERBUFFER, colour_);
  gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGB8, width, height);
  gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  gl.bindRenderbuffer(GL_RENDERBUFFER, depth_);
  gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  // This clears only the binding point; both renderbuffers stay attached, and on success the
  // framebuffer stays bound.
  gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
  // The check looks at the framebuffer bound above, so it must come before any other bind.
  if (gl.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Release();
    return false;
  }
  return true;
}

void WaylandFramebuffer::Bind() const { Calls().bindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

void WaylandFramebuffer::Release() {
  // With nothing made, no GL call happens, so a never-created object can be destroyed without a
  // context.
  if (!framebuffer_) return;
  const FramebufferCalls& gl = Calls();
  gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
  gl.deleteFramebuffers(1, &framebuffer_);
  gl.deleteRenderbuffers(1, &colour_);
  gl.deleteRenderbuffers(1, &depth_);
  // Zeroed names make a second Release, such as the destructor's, do nothing.
  framebuffer_ = colour_ = depth_ = 0;
}

}  // namespace plat
