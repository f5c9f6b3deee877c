/* wayland_tap.c: LD_PRELOAD shim for the tests, which shows from outside a Wayland client what
 * the compositor asked of its windows and what the client drew, where the compositor offers no
 * screenshot (mutter, weston headless). With QF_WAYLAND_TAP_DIR naming a folder it writes there:
 *   configures     a line per xdg_toplevel.configure as it arrives, before the client sees it:
 *                  "configure ID WIDTHxHEIGHT STATE..." (ID the toplevel's object id, the states
 *                  by their protocol names: maximized fullscreen resizing activated tiled_left...)
 *   frame-N.ppm    the picture of the Nth surface (counted from 1 in the order of their first
 *                  frames, never counting one twice), replaced whole each time, so that a reader
 *                  never sees half a picture: for an EGL window surface its back buffer, read
 *                  just before its first swap and every 30th after; for a client that draws into
 *                  a framebuffer object of its own and shows it from shared memory, that
 *                  framebuffer as the frame after the first asks for its frame callback (the
 *                  framebuffer bound then still holds the last frame), and every 30th after
 *   surfaces       a line "destroyed N" as the client destroys the Nth surface (its EGL surface,
 *                  or its framebuffer)
 * Without QF_WAYLAND_TAP_DIR it passes everything through. The client must call
 * wl_proxy_add_listener and the EGL functions through its own links (as libwayland's generated
 * inline functions and a program linked to libEGL do), not through pointers it looked up, but
 * for glDeleteFramebuffers, which it may look up with eglGetProcAddress. */
#define _GNU_SOURCE
#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <dlfcn.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-client-core.h>

#define MOST_TOPLEVELS 16
#define MOST_SURFACES 16
#define FRAME_EVERY 30

typedef void (*listener_fn)(void);
typedef void (*configure_fn)(void* data, struct wl_proxy* toplevel, int32_t width, int32_t height,
                             struct wl_array* states);

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

static void tap_framebuffer_frame(void);

static const char* tap_dir(void) {
  const char* dir = getenv("QF_WAYLAND_TAP_DIR");
  return dir && *dir ? dir : NULL;
}

/* ---- configures ----------------------------------------------------------------------- */

/* Each tapped toplevel's own listener, whose configure is called after the line is written,
 * and the table that stands in for it. xdg_toplevel has at most four events (configure, close,
 * configure_bounds, wm_capabilities); only those of the bound version are ever sent. */
struct toplevel {
  struct wl_proxy* proxy;
  const listener_fn* original;
  listener_fn table[4];
};
static struct toplevel toplevels[MOST_TOPLEVELS];

static const char* state_name(uint32_t state) {
  static const char* const names[] = {
      "",           "maximized",   "fullscreen", "resizing",    "activated",
      "tiled_left", "tiled_right", "tiled_top",  "tiled_bottom"};
  return state < sizeof names / sizeof names[0] ? names[state] : "unknown";
}

static void on_configure(void* data, struct wl_proxy* proxy, int32_t width, int32_t height,
                         struct wl_array* states) {
  configure_fn original = NULL;
  pthread_mutex_lock(&lock);
  for (int i = 0; i < MOST_TOPLEVELS; ++i) {
    if (toplevels[i].proxy == proxy) original = (configure_fn)toplevels[i].original[0];
  }
  pthread_mutex_unlock(&lock);
  char path[4096];
  snprintf(path, sizeof path, "%s/configures", tap_dir());
  FILE* out = fopen(path, "a");
  if (out) {
    fprintf(out, "configure %u %dx%d", wl_proxy_get_id(proxy), width, height);
    const uint32_t* state = states->data;
    for (size_t i = 0; i < states->size / sizeof *state; ++i)
      fprintf(out, " %s", state_name(state[i]));
    fputc('\n', out);
    fclose(out);
  }
  if (original) original(data, proxy, width, height, states);
}

int wl_proxy_add_listener(struct wl_proxy* proxy, void (**implementation)(void), void* data) {
  static int (*real)(struct wl_proxy*, void (**)(void), void*);
  if (!real) real = (int (*)(struct wl_proxy*, void (**)(void), void*))dlsym(RTLD_NEXT, __func__);
  if (!real) return -1;
  if (tap_dir() && strcmp(wl_proxy_get_class(proxy), "wl_callback") == 0) tap_framebuffer_frame();
  if (!tap_dir() || strcmp(wl_proxy_get_class(proxy), "xdg_toplevel") != 0)
    return real(proxy, implementation, data);
  pthread_mutex_lock(&lock);
  struct toplevel* slot = NULL;
  for (int i = 0; i < MOST_TOPLEVELS && !slot; ++i) {
    /* A slot whose proxy went away may be reused: a new proxy at the same address is another
     * toplevel, which gets its own listener now. */
    if (!toplevels[i].proxy || toplevels[i].proxy == proxy) slot = &toplevels[i];
  }
  if (!slot) {
    pthread_mutex_unlock(&lock);
    return real(proxy, implementation, data);
  }
  const uint32_t events = wl_proxy_get_version(proxy) >= 4 ? 4 : 2;
  slot->proxy = proxy;
  slot->original = (const listener_fn*)implementation;
  slot->table[0] = (listener_fn)on_configure;
  for (uint32_t i = 1; i < events; ++i) slot->table[i] = implementation[i];
  pthread_mutex_unlock(&lock);
  return real(proxy, slot->table, data);
}

/* ---- frames --------------------------------------------------------------------------- */

struct surface {
  EGLSurface surface;
  int number;
  long swaps;
};
static struct surface surfaces[MOST_SURFACES];
static int surfaces_seen;

/* The slot of `surface`, or a free one for it when `add`; NULL when there is none. Called
 * locked. */
static struct surface* find_surface(EGLSurface surface, int add) {
  for (int i = 0; i < MOST_SURFACES; ++i) {
    if (surfaces[i].surface == surface) return &surfaces[i];
  }
  for (int i = 0; i < MOST_SURFACES && add; ++i) {
    if (!surfaces[i].surface) {
      surfaces[i].surface = surface;
      surfaces[i].number = ++surfaces_seen;
      surfaces[i].swaps = 0;
      return &surfaces[i];
    }
  }
  return NULL;
}

/* Writes a picture read bottom row first as frame-N.ppm, through a file renamed into place. */
static void write_ppm(int number, int width, int height, const unsigned char* rgb) {
  char path[4096], part[4096];
  snprintf(path, sizeof path, "%s/frame-%d.ppm", tap_dir(), number);
  snprintf(part, sizeof part, "%s/frame-%d.part", tap_dir(), number);
  FILE* out = fopen(part, "wb");
  if (!out) return;
  fprintf(out, "P6\n%d %d\n255\n", width, height);
  /* GL's rows run bottom up, a PPM's top down. */
  int ok = 1;
  for (int row = height - 1; row >= 0 && ok; --row)
    ok = fwrite(rgb + (size_t)row * width * 3, 1, (size_t)width * 3, out) == (size_t)width * 3;
  ok = fclose(out) == 0 && ok;
  if (ok)
    rename(part, path);
  else
    remove(part);
}

/* Reads width x height of the read framebuffer bound now (the default one's back buffer when
 * `back`), with the client's own state put back after. */
static void read_frame(int number, int width, int height, int back) {
  PFNGLBINDFRAMEBUFFERPROC bind_framebuffer =
      (PFNGLBINDFRAMEBUFFERPROC)eglGetProcAddress("glBindFramebuffer");
  PFNGLBINDBUFFERPROC bind_buffer = (PFNGLBINDBUFFERPROC)eglGetProcAddress("glBindBuffer");
  GLint framebuffer = 0, read_buffer = GL_BACK, alignment = 4, row_length = 0, pack_buffer = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  glGetIntegerv(GL_PACK_ROW_LENGTH, &row_length);
  glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &pack_buffer);
  if (back && bind_framebuffer) bind_framebuffer(GL_READ_FRAMEBUFFER, 0);
  if (bind_buffer) bind_buffer(GL_PIXEL_PACK_BUFFER, 0);
  /* The read buffer belongs to the framebuffer bound: the default one's is asked once it is. */
  glGetIntegerv(GL_READ_BUFFER, &read_buffer);
  if (back) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  unsigned char* rgb = malloc((size_t)width * height * 3);
  if (rgb) glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  glPixelStorei(GL_PACK_ROW_LENGTH, row_length);
  glReadBuffer((GLenum)read_buffer);
  if (bind_buffer) bind_buffer(GL_PIXEL_PACK_BUFFER, (GLuint)pack_buffer);
  if (back && bind_framebuffer) bind_framebuffer(GL_READ_FRAMEBUFFER, (GLuint)framebuffer);
  if (!rgb) return;
  write_ppm(number, width, height, rgb);
  free(rgb);
}

static void write_frame(EGLDisplay display, EGLSurface surface, int number) {
  EGLint width = 0, height = 0;
  if (!eglQuerySurface(display, surface, EGL_WIDTH, &width) ||
      !eglQuerySurface(display, surface, EGL_HEIGHT, &height) || width <= 0 || height <= 0)
    return;
  read_frame(number, width, height, 1);
}

/* A framebuffer object stands in the surface table under a key no EGL surface has. */
static EGLSurface framebuffer_key(GLuint name) {
  return (EGLSurface)(uintptr_t)(0x80000000u | name);
}

/* A frame callback asked while a framebuffer object is bound: a surface drawn in it. */
static void tap_framebuffer_frame(void) {
  GLint framebuffer = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
  if (framebuffer <= 0) return;
  int number = 0;
  long frames = 0;
  pthread_mutex_lock(&lock);
  struct surface* s = find_surface(framebuffer_key((GLuint)framebuffer), 1);
  if (s) {
    number = s->number;
    frames = s->swaps++;
  }
  pthread_mutex_unlock(&lock);
  /* The first callback comes before anything was drawn. */
  if (!number || frames % FRAME_EVERY != 1) return;
  /* Its size is its colour buffer's (the one context's viewport may be another surface's). */
  PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC attachment =
      (PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC)eglGetProcAddress(
          "glGetFramebufferAttachmentParameteriv");
  PFNGLBINDRENDERBUFFERPROC bind_renderbuffer =
      (PFNGLBINDRENDERBUFFERPROC)eglGetProcAddress("glBindRenderbuffer");
  PFNGLGETRENDERBUFFERPARAMETERIVPROC renderbuffer_parameter =
      (PFNGLGETRENDERBUFFERPARAMETERIVPROC)eglGetProcAddress("glGetRenderbufferParameteriv");
  if (!attachment || !bind_renderbuffer || !renderbuffer_parameter) return;
  GLint colour = 0, bound = 0, width = 0, height = 0;
  attachment(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
             &colour);
  glGetIntegerv(GL_RENDERBUFFER_BINDING, &bound);
  bind_renderbuffer(GL_RENDERBUFFER, (GLuint)colour);
  renderbuffer_parameter(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
  renderbuffer_parameter(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
  bind_renderbuffer(GL_RENDERBUFFER, (GLuint)bound);
  if (width > 0 && height > 0) read_frame(number, width, height, 0);
}

EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface) {
  static EGLBoolean (*real)(EGLDisplay, EGLSurface);
  if (!real) real = (EGLBoolean(*)(EGLDisplay, EGLSurface))dlsym(RTLD_NEXT, __func__);
  if (!real) return EGL_FALSE;
  if (tap_dir()) {
    int number = 0;
    long swaps = 0;
    pthread_mutex_lock(&lock);
    struct surface* s = find_surface(surface, 1);
    if (s) {
      number = s->number;
      swaps = s->swaps++;
    }
    pthread_mutex_unlock(&lock);
    if (number && swaps % FRAME_EVERY == 0) write_frame(display, surface, number);
  }
  return real(display, surface);
}

/* Writes "destroyed N" for the surface under `key`, if it was one. */
static void surface_destroyed(EGLSurface key) {
  const char* dir = tap_dir();
  if (!dir) return;
  int number = 0;
  pthread_mutex_lock(&lock);
  struct surface* s = find_surface(key, 0);
  if (s) {
    number = s->number;
    s->surface = NULL;
  }
  pthread_mutex_unlock(&lock);
  char path[4096];
  snprintf(path, sizeof path, "%s/surfaces", dir);
  FILE* out = number ? fopen(path, "a") : NULL;
  if (out) {
    fprintf(out, "destroyed %d\n", number);
    fclose(out);
  }
}

EGLBoolean eglDestroySurface(EGLDisplay display, EGLSurface surface) {
  static EGLBoolean (*real)(EGLDisplay, EGLSurface);
  if (!real) real = (EGLBoolean(*)(EGLDisplay, EGLSurface))dlsym(RTLD_NEXT, __func__);
  if (!real) return EGL_FALSE;
  surface_destroyed(surface);
  return real(display, surface);
}

static PFNGLDELETEFRAMEBUFFERSPROC real_delete_framebuffers;

static void APIENTRY tap_delete_framebuffers(GLsizei count, const GLuint* names) {
  for (GLsizei i = 0; i < count; ++i) surface_destroyed(framebuffer_key(names[i]));
  real_delete_framebuffers(count, names);
}

__eglMustCastToProperFunctionPointerType eglGetProcAddress(const char* name) {
  static __eglMustCastToProperFunctionPointerType (*real)(const char*);
  if (!real)
    real = (__eglMustCastToProperFunctionPointerType(*)(const char*))dlsym(RTLD_NEXT, __func__);
  if (!real) return NULL;
  __eglMustCastToProperFunctionPointerType found = real(name);
  if (found && name && strcmp(name, "glDeleteFramebuffers") == 0) {
    real_delete_framebuffers = (PFNGLDELETEFRAMEBUFFERSPROC)found;
    return (__eglMustCastToProperFunctionPointerType)tap_delete_framebuffers;
  }
  return found;
}
