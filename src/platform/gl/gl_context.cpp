// GlContext over SDL's GL context calls.
#include "platform/gl/gl_context.h"

#include <SDL.h>

#include "platform/gl/foreign_window.h"
#include "platform/gl/gl_drawable.h"
#include "platform/toolkit/window.h"

namespace plat {

// Drops any context already held first, so a failure leaves the object empty.
// GlDrawable::SetPixelFormat must have succeeded before, since it realizes the top-level SDL
// window with GL.
bool GlContext::Create(GlDrawable& drawable) {
  Delete();
  Window* top = drawable.window().TopLevel();
  if (!top->NativeWindow() || !top->HasGlDrawable()) return false;
  context_ = SDL_GL_CreateContext(top->NativeWindow());
  if (!context_) return false;
  SDL_GL_SetSwapInterval(1);  // not every driver has it; without it swaps simply do not wait
  return true;
}

bool GlContext::MakeCurrent(GlDrawable& drawable) {
  Window* top = drawable.window().TopLevel();
  if (!context_ || !top->NativeWindow()) return false;
  return SDL_GL_MakeCurrent(top->NativeWindow(), context_) == 0;
}

// Needs a successful ForeignWindow::Open first; there is no pixel format step here.
bool GlContext::Create(const ForeignWindow& window) {
  Delete();
  if (!window.NativeWindow()) return false;
  context_ = SDL_GL_CreateContext(window.NativeWindow());
  if (!context_) return false;
  SDL_GL_SetSwapInterval(1);
  return true;
}

bool GlContext::MakeCurrent(const ForeignWindow& window) {
  if (!context_ || !window.NativeWindow()) return false;
  return SDL_GL_MakeCurrent(window.NativeWindow(), context_) == 0;
}

// Being static, it releases whichever context is current on the calling thread, whichever
// GlContext owns it.
void GlContext::ReleaseCurrent() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_GL_GetCurrentContext()) return;
  SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
}

void GlContext::Delete() {
  if (!context_) return;
  // Another GlContext's current context stays current; only our own is released.
  if (IsCurrent()) ReleaseCurrent();
  SDL_GL_DeleteContext(context_);
  // Makes a second Delete, such as the destructor's, return early.
  context_ = nullptr;
}

// SDL tracks the current context per thread, so this is false on other threads.
bool GlContext::IsCurrent() const {
  return context_ && SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GL_GetCurrentContext() == context_;
}

// True means a swap was requested; SDL_GL_SwapWindow returns no result to check.
bool GlContext::SwapCurrentBuffers() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_GL_GetCurrentContext()) return false;
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (!window) return false;
  SDL_GL_SwapWindow(window);
  return true;
}

}  // namespace plat
