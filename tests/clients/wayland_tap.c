/* wayland_tap.c: LD_PRELOAD shim for the tests, which shows from outside a Wayland client what
 * the compositor asked of its windows and what the client drew, where the compositor offers no
 * screenshot (mutter, weston headless). With QF_WAYLAND_TAP_DIR naming a folder it writes there:
 *   configures     a line per xdg_toplevel.configure as it arrives, before the client sees it:
 *                  "configure ID WIDTHxHEIGHT STATE..." (ID the toplevel's object id, the states
 *                  by their protocol names: maximized fullscreen resizing activated tiled_left...)
 *   frame-N.ppm    the back buffer of the Nth EGL surface (counted from 1 in the order of their
 *                  first swaps, never counting one twice), read just before its first swap and
 *                  every 30th after, and replaced whole each time, so that a reader never sees
 *                  half a picture
 *   surfaces       a line "destroyed N" as the client destroys the Nth surface
 * Without QF_WAYLAND_TAP_DIR it passes everything through. The client must call
 * wl_proxy_add_listener and the EGL functions through its own links (as libwayland's generated
 * inline functions and a program linked to libEGL do), not through pointers it looked up. */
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

/* The default framebuffer's back buffer, read with the client's own state put back after. */
static void write_frame(EGLDisplay display, EGLSurface surface, int number) {
  EGLint width = 0, height = 0;
  if (!eglQuerySurface(display, surface, EGL_WIDTH, &width) ||
      !eglQuerySurface(display, surface, EGL_HEIGHT, &height) || width <= 0 || height <= 0)
    return;
  PFNGLBINDFRAMEBUFFERPROC bind_framebuffer =
      (PFNGLBINDFRAMEBUFFERPROC)eglGetProcAddress("glBindFramebuffer");
  PFNGLBINDBUFFERPROC bind_buffer = (PFNGLBINDBUFFERPROC)eglGetProcAddress("glBindBuffer");
  GLint framebuffer = 0, read_buffer = GL_BACK, alignment = 4, row_length = 0, pack_buffer = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  glGetIntegerv(GL_PACK_ROW_LENGTH, &row_length);
  glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &pack_buffer);
  if (bind_framebuffer) bind_framebuffer(GL_READ_FRAMEBUFFER, 0);
  if (bind_buffer) bind_buffer(GL_PIXEL_PACK_BUFFER, 0);
  /* The read buffer belongs to the framebuffer bound: the default one's is asked once it is. */
  glGetIntegerv(GL_READ_BUFFER, &read_buffer);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  unsigned char* rgb = malloc((size_t)width * height * 3);
  if (rgb) glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  glPixelStorei(GL_PACK_ROW_LENGTH, row_length);
  glReadBuffer((GLenum)read_buffer);
  if (bind_buffer) bind_buffer(GL_PIXEL_PACK_BUFFER, (GLuint)pack_buffer);
  if (bind_framebuffer) bind_framebuffer(GL_READ_FRAMEBUFFER, (GLuint)framebuffer);
  if (!rgb) return;
  char path[4096], part[4096];
  snprintf(path, sizeof path, "%s/frame-%d.ppm", tap_dir(), number);
  snprintf(part, sizeof part, "%s/frame-%d.part", tap_dir(), number);
  FILE* out = fopen(part, "wb");
  if (out) {
    fprintf(out, "P6\n%d %d\n255\n", width, height);
    /* GL's rows run bottom up, a PPM's top down. */
    int ok = 1;
    for (EGLint row = height - 1; row >= 0 && ok; --row)
      ok = fwrite(rgb + (size_t)row * width * 3, 1, (size_t)width * 3, out) == (size_t)width * 3;
    ok = fclose(out) == 0 && ok;
    if (ok)
      rename(part, path);
    else
      remove(part);
  }
  free(rgb);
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

EGLBoolean eglDestroySurface(EGLDisplay display, EGLSurface surface) {
  static EGLBoolean (*real)(EGLDisplay, EGLSurface);
  if (!real) real = (EGLBoolean(*)(EGLDisplay, EGLSurface))dlsym(RTLD_NEXT, __func__);
  if (!real) return EGL_FALSE;
  const char* dir = tap_dir();
  if (dir) {
    int number = 0;
    pthread_mutex_lock(&lock);
    struct surface* s = find_surface(surface, 0);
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
  return real(display, surface);
}
