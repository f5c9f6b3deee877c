// ProbeGlRenderer over SDL, with Mesa's own answer on whether the renderer is accelerated.
#include "platform/gl/gl_renderer_probe.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

namespace plat {
namespace {

constexpr int kRendererAcceleratedMesa = 0x8186;  // GLX_RENDERER_ACCELERATED_MESA

using QueryExtensionsString = const char* (*)(Display*, int);
using QueryCurrentRendererInteger = Bool (*)(int, unsigned int*);

// Whether GLX itself reports the current context's renderer as unaccelerated; false where it
// cannot say (no X11, no GLX_MESA_query_renderer: a driver other than Mesa's).
bool GlxSaysUnaccelerated(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  // Through the GL library SDL loaded, which may be other than the one linked.
  const auto extensions =
      reinterpret_cast<QueryExtensionsString>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
  if (!extensions) return false;
  const char* names = extensions(display, DefaultScreen(display));
  if (!names || !std::strstr(names, "GLX_MESA_query_renderer")) return false;
  const auto query = reinterpret_cast<QueryCurrentRendererInteger>(
      SDL_GL_GetProcAddress("glXQueryCurrentRendererIntegerMESA"));
  unsigned int accelerated = 1;
  return query && query(kRendererAcceleratedMesa, &accelerated) && accelerated == 0;
}

}  // namespace

GlRendererInfo ProbeGlRenderer() {
  GlRendererInfo out;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return out;
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) return out;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context) {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (name) {
      out.ok = true;
      out.renderer = name;
      out.unaccelerated = GlxSaysUnaccelerated(window);
    }
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(window);
  return out;
}

}  // namespace plat
