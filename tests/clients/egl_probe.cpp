// What EGL offers a Wayland client here: the display's extensions that limit a frame to its
// damage, and whether the buffer age can be asked for after swaps. One "name value" a line.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// Set by Global during the round trip in main. It stays null if the compositor global is not
// announced, and main then stops with the same error as a failed EGL initialisation.
wl_compositor* compositor = nullptr;

// Runs once for each global the registry announces. Version 1 is bound because creating a surface
// is the only request made on it.
void Global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    compositor =
        static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
  }
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry = {Global, GlobalRemove};

// Matches whole words in a space-separated list, since strstr alone would also accept a longer
// name that contains this one: "EGL_EXT_buffer_age" inside "EGL_EXT_buffer_age2" is refused
// because '2' follows it, and the search goes on behind the hit. The start of the list is tested
// first so that at[-1] is never read before it. A null list gives false; the name must not be
// empty, as the search advances by its length.
bool Listed(const char* list, const char* name) {
  const std::size_t n = std::strlen(name);
  for (const char* at = list; at && (at = std::strstr(at, name)); at += n) {
    if ((at == list || at[-1] == ' ') && (at[n] == ' ' || at[n] == '\0')) return true;
  }
  return false;
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::printf("error no Wayland display\n");
    return 1;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, nullptr);
  // The globals arrive as events, so Global has run for them only once this returns.
  wl_display_roundtrip(display);
  const auto platformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  EGLDisplay egl =
      platformDisplay ? platformDisplay(EGL_PLATFORM_WAYLAND_KHR, display, nullptr) : nullptr;
  EGLint major = 0, minor = 0;
  if (!compositor || !egl || !eglInitialize(egl, &major, &minor)) {
    std::printf("error EGL cannot be initialised on this display\n");
    return 1;
  }
  std::printf("egl_version %d.%d\negl_vendor %s\n", major, minor, eglQueryString(egl, EGL_VENDOR));
  const char* extensions = eglQueryString(egl, EGL_EXTENSIONS);
  for (const char* name : {"EGL_EXT_buffer_age", "EGL_KHR_swap_buffers_with_damage",
                           "EGL_EXT_swap_buffers_with_damage", "EGL_KHR_partial_update"}) {
    std::printf("%s %s\n", name, Listed(extensions, name) ? "yes" : "no");
  }

  // The bound API decides which kind of context eglCreateContext makes, and EGL's default is
  // OpenGL ES, so this has to come before it.
  eglBindAPI(EGL_OPENGL_API);
  const EGLint attributes[] = {
      EGL_SURFACE_TYPE,    EGL_WINDOW_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
      EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config;
  EGLint configs = 0;
  if (!eglChooseConfig(egl, attributes, &config, 1, &configs) || configs < 1) {
    std::printf("error no EGL config for a window\n");
    return 1;
  }
  EGLContext context = eglCreateContext(egl, config, EGL_NO_CONTEXT, nullptr);
  wl_surface* surface = wl_compositor_create_surface(compositor);
  wl_egl_window* window = wl_egl_window_create(surface, 64, 64);
  EGLSurface drawable =
      eglCreateWindowSurface(egl, config, reinterpret_cast<EGLNativeWindowType>(window), nullptr);
  if (!context || drawable == EGL_NO_SURFACE || !eglMakeCurrent(egl, drawable, drawable, context)) {
    std::printf("error no EGL window surface\n");
    return 1;
  }
  // The surface has no role and is never shown: no frame callback would end a blocking swap.
  eglSwapInterval(egl, 0);
  std::printf("gl_renderer %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  // The age after a few swaps, when every buffer of the chain has been drawn once.
  EGLint age = -1;
  EGLint error = EGL_SUCCESS;
  bool asked = false;
  // Each query comes before its swap and overwrites the last, so the age printed is the fourth
  // pass's, after three swaps. With two buffers used in turn the passes would read 0, 0, 2, 2.
  for (int frame = 0; frame < 4; ++frame) {
    age = -1;
    asked = eglQuerySurface(egl, drawable, EGL_BUFFER_AGE_EXT, &age) == EGL_TRUE;
    // Read at once, because the next EGL call replaces the error code.
    if (!asked) error = eglGetError();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    eglSwapBuffers(egl, drawable);
  }
  if (asked) {
    std::printf("buffer_age %d\n", age);
  } else {
    std::printf("buffer_age failed 0x%x\n", error);
  }
  // Unbinding first lets the surface and context go when destroyed, since EGL defers that while
  // they are current. What wraps an object then goes before the object itself, with the connection
  // last.
  eglMakeCurrent(egl, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroySurface(egl, drawable);
  wl_egl_window_destroy(window);
  wl_surface_destroy(surface);
  eglDestroyContext(egl, context);
  eglTerminate(egl);
  wl_display_disconnect(display);
  return 0;
}
