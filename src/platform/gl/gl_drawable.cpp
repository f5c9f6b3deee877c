// GlDrawable: SDL GL attributes from a pixel format, set before the SDL window is made.
#include "platform/gl/gl_drawable.h"

#include <SDL.h>

#include "platform/toolkit/window.h"

namespace plat {
namespace {

void ApplyAttributes(const PixelFormat& f) {
  const int perChannel = f.colorBits >= 24 ? 8 : (f.colorBits >= 15 ? 5 : 4);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, f.doubleBuffer ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, perChannel);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, perChannel);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, perChannel);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, f.alphaBits);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, f.depthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, f.stencilBits);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, f.samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, f.samples);
}

// The next smaller depth buffer to try, or -1 when there is none.
int SmallerDepth(int depthBits) {
  if (depthBits > 24) return 24;
  if (depthBits > 16) return 16;
  return -1;
}

}  // namespace

int GlDrawable::ChoosePixelFormat(const PixelFormat& want) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 0;
  if (want.colorBits <= 0 || want.colorBits > 32 || want.depthBits < 0 || want.depthBits > 32 ||
      want.alphaBits < 0 || want.stencilBits < 0 || want.samples < 0) {
    return 0;
  }
  // Loading the GL library is what tells whether this display has GL at all.
  if (SDL_GL_LoadLibrary(nullptr) != 0) return 0;
  SDL_GL_UnloadLibrary();
  chosen_ = want;
  chosenNumber_ = 1;
  return chosenNumber_;
}

bool GlDrawable::SetPixelFormat(int format) {
  if (format <= 0 || format != chosenNumber_) return false;
  Window* top = window_.TopLevel();
  if (!top->IsCreated()) return false;
  if (top->NativeWindow()) return top->HasGlDrawable() && setNumber_ == format;
  // GL asks for at least the sizes given; the closest format may have a smaller depth buffer,
  // and fewer samples (a display may offer 4 and no 16), down to none. Samples are given up
  // last: a 24-bit depth buffer serves the scene as well as a 32-bit one.
  PixelFormat f = chosen_;
  for (;;) {
    ApplyAttributes(f);
    if (top->Realize(true)) break;
    const int depth = SmallerDepth(f.depthBits);
    if (depth >= 0) {
      f.depthBits = depth;
    } else if (f.samples > 0) {
      f.samples = f.samples > 2 ? f.samples / 2 : 0;
      f.depthBits = chosen_.depthBits;
    } else {
      return false;
    }
  }
  format_ = f;
  setNumber_ = format;
  return true;
}

}  // namespace plat
