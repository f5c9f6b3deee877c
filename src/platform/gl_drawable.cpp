// GlDrawable: SDL GL attributes from a pixel format, set before the SDL window is made.
#include "platform/gl_drawable.h"

#include <SDL.h>

#include "platform/window.h"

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
}

}  // namespace

int GlDrawable::ChoosePixelFormat(const PixelFormat& want) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 0;
  if (want.colorBits <= 0 || want.colorBits > 32 || want.depthBits < 0 || want.depthBits > 32 ||
      want.alphaBits < 0 || want.stencilBits < 0) {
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
  // GL asks for at least the sizes given; the closest format may have a smaller depth buffer.
  PixelFormat f = chosen_;
  for (;;) {
    ApplyAttributes(f);
    if (top->Realize(true)) break;
    if (f.depthBits > 24) {
      f.depthBits = 24;
    } else if (f.depthBits > 16) {
      f.depthBits = 16;
    } else {
      return false;
    }
  }
  format_ = f;
  setNumber_ = format;
  return true;
}

}  // namespace plat
