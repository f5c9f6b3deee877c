/* swap_counter.c: LD_PRELOAD shim that counts presented frames (glXSwapBuffers and
 * eglSwapBuffers[WithDamage] calls, and bursts of glXCopySubBufferMESA calls) into a shared
 * 8-byte counter file, and can log the time of every swap, so a benchmark can read frame counts and
 * frame pacing of any GL program from outside the process.
 *
 * Programs reach a swap function three ways: linked directly (the PLT resolves to this
 * file's definition because it is preloaded), through glXGetProcAddress[ARB] or
 * eglGetProcAddress, or through dlsym on a handle to the library (SDL2 does this). The last
 * two are wrapped below so that all three land in the same counting functions.
 *
 * QF_SWAP_COUNTER names the counter file; the caller creates it with 8 zero bytes. Without
 * it the shim passes calls through and counts nothing.
 *
 * A program that shows only the changed parts of a frame copies several rectangles of its back
 * buffer one after another with glXCopySubBufferMESA: such a burst is one frame. A copy starts a
 * new frame when it is the first since a swap, or when the copy before it returned more than
 * 2 ms earlier (a burst's copies follow each other within microseconds; drawing the next frame
 * takes longer than that). QF_SWAP_LOG names a file to which
 * every swap appends its CLOCK_MONOTONIC time in nanoseconds (8 bytes, host order) once it
 * has returned; the caller compares these with its own clock (start-up time, intervals).
 * QF_FIRST_SWAP names a file into which the first swap writes its CLOCK_REALTIME time as text
 * (seconds with nine decimals), which a shell script can compare with $EPOCHREALTIME taken
 * just before it started the program.
 *
 * QF_COUNT_FRAME_CALLBACKS=1 counts frame callbacks instead of swaps: a Wayland client that
 * paces itself by the compositor's callbacks asks for one with every frame it shows, whether it
 * swaps or attaches shared-memory buffers of its own (which no swap counts). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

typedef void (*glx_swap_fn)(void* display, unsigned long drawable);
typedef void (*glx_copy_fn)(void* display, unsigned long drawable, int x, int y, int width,
                            int height);
typedef unsigned (*egl_swap_fn)(void* display, void* surface);
typedef void* (*proc_fn)(const char* name);
typedef void* (*dlsym_fn)(void* handle, const char* name);

static volatile uint64_t* counter;
static int counter_tried;
static int log_fd = -1;
/* One frame is one swap even if a swap function ever calls the other one inside. */
static __thread int in_swap;
/* When the last sub-buffer copy returned; 0 after a swap. */
static uint64_t last_copy_ns;
#define COPY_BURST_GAP_NS 2000000u

static uint64_t now_ns(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (uint64_t)ts.tv_sec * 1000000000u + (uint64_t)ts.tv_nsec;
}

static dlsym_fn real_dlsym(void) {
  static dlsym_fn fn;
  if (!fn) fn = (dlsym_fn)dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34");
  if (!fn) fn = (dlsym_fn)dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.2.5");
  return fn;
}

/* The real entry points come from the library itself, not from RTLD_NEXT: a program that
 * only dlopens it with RTLD_LOCAL keeps it out of the global search scope. */
static void* library_symbol(const char* library, const char* name) {
  void* lib = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
  if (!lib) lib = dlopen(library, RTLD_LAZY);
  return lib ? real_dlsym()(lib, name) : NULL;
}

static void open_counter(void) {
  counter_tried = 1;
  const char* log_path = getenv("QF_SWAP_LOG");
  if (log_path && *log_path)
    log_fd = open(log_path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  const char* path = getenv("QF_SWAP_COUNTER");
  if (!path || !*path) return;
  int fd = open(path, O_RDWR | O_CLOEXEC);
  if (fd < 0) return;
  void* p = mmap(NULL, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (p != MAP_FAILED) counter = (volatile uint64_t*)p;
}

/* Counted after the swap returns, so a frame counts once it has been handed over. */
static void note_first_swap(void) {
  static int noted;
  if (noted) return;
  noted = 1;
  const char* path = getenv("QF_FIRST_SWAP");
  if (!path || !*path) return;
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  FILE* f = fopen(path, "w");
  if (!f) return;
  fprintf(f, "%lld.%09ld\n", (long long)ts.tv_sec, ts.tv_nsec);
  fclose(f);
}

static void count_frame(void) {
  if (!counter_tried) open_counter();
  note_first_swap();
  if (counter) __atomic_add_fetch(counter, 1, __ATOMIC_RELAXED);
  if (log_fd >= 0) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ns = (uint64_t)ts.tv_sec * 1000000000u + (uint64_t)ts.tv_nsec;
    /* One 8-byte append is atomic enough for a reader that rounds down to whole records. */
    if (write(log_fd, &ns, sizeof ns) != (ssize_t)sizeof ns) {
      close(log_fd);
      log_fd = -1;
    }
  }
}

static int counting_callbacks(void) {
  static int counting = -1;
  if (counting < 0) {
    const char* e = getenv("QF_COUNT_FRAME_CALLBACKS");
    counting = e && strcmp(e, "1") == 0;
  }
  return counting;
}

static void count_swap(void) {
  if (!counting_callbacks()) count_frame();
}

void glXSwapBuffers(void* display, unsigned long drawable) {
  static glx_swap_fn real;
  if (!real) real = (glx_swap_fn)library_symbol("libGL.so.1", "glXSwapBuffers");
  const int outer = !in_swap;
  in_swap = 1;
  if (real) real(display, drawable);
  in_swap = !outer;
  if (outer) {
    last_copy_ns = 0;
    count_swap();
  }
}

void glXCopySubBufferMESA(void* display, unsigned long drawable, int x, int y, int width,
                          int height) {
  static glx_copy_fn real;
  if (!real) real = (glx_copy_fn)library_symbol("libGL.so.1", "glXCopySubBufferMESA");
  const uint64_t start = now_ns();
  const int outer = !in_swap;
  in_swap = 1;
  if (real) real(display, drawable, x, y, width, height);
  in_swap = !outer;
  if (!outer) return;
  if (last_copy_ns == 0 || start - last_copy_ns > COPY_BURST_GAP_NS) count_swap();
  last_copy_ns = now_ns();
}

unsigned eglSwapBuffers(void* display, void* surface) {
  static egl_swap_fn real;
  if (!real) real = (egl_swap_fn)library_symbol("libEGL.so.1", "eglSwapBuffers");
  const int outer = !in_swap;
  in_swap = 1;
  const unsigned ok = real ? real(display, surface) : 0;
  in_swap = !outer;
  if (outer && ok) count_swap();
  return ok;
}

typedef unsigned (*egl_damage_fn)(void* display, void* surface, const int* rects, int count);

/* Swaps that name the damaged rectangles are swaps like any other. */
static unsigned swap_with_damage(const char* name, egl_damage_fn* real, void* display,
                                 void* surface, const int* rects, int count) {
  if (!*real) *real = (egl_damage_fn)library_symbol("libEGL.so.1", name);
  const int outer = !in_swap;
  in_swap = 1;
  const unsigned ok = *real ? (*real)(display, surface, rects, count) : 0;
  in_swap = !outer;
  if (outer && ok) count_swap();
  return ok;
}

unsigned eglSwapBuffersWithDamageKHR(void* display, void* surface, const int* rects, int count) {
  static egl_damage_fn real;
  return swap_with_damage("eglSwapBuffersWithDamageKHR", &real, display, surface, rects, count);
}

unsigned eglSwapBuffersWithDamageEXT(void* display, void* surface, const int* rects, int count) {
  static egl_damage_fn real;
  return swap_with_damage("eglSwapBuffersWithDamageEXT", &real, display, surface, rects, count);
}

typedef int (*add_listener_fn)(void* proxy, void (**implementation)(void), void* data);
typedef const char* (*get_class_fn)(void* proxy);

/* A frame callback is a wl_callback with a listener (the display's syncs are others too, but a
 * client that paces by frames makes them only while it connects). */
int wl_proxy_add_listener(void* proxy, void (**implementation)(void), void* data) {
  static add_listener_fn real;
  static get_class_fn get_class;
  if (!real)
    real = (add_listener_fn)library_symbol("libwayland-client.so.0", "wl_proxy_add_listener");
  if (!get_class)
    get_class = (get_class_fn)library_symbol("libwayland-client.so.0", "wl_proxy_get_class");
  const int result = real ? real(proxy, implementation, data) : -1;
  if (counting_callbacks() && get_class && strcmp(get_class(proxy), "wl_callback") == 0)
    count_frame();
  return result;
}

void* glXGetProcAddress(const unsigned char* name);
void* glXGetProcAddressARB(const unsigned char* name);
void* eglGetProcAddress(const char* name);

/* Hands out the counting entry points in place of the libraries' own ones. */
static void* wrap(const char* name, void* found) {
  if (!found || !name) return found;
  if (strcmp(name, "glXSwapBuffers") == 0) return (void*)glXSwapBuffers;
  if (strcmp(name, "glXCopySubBufferMESA") == 0) return (void*)glXCopySubBufferMESA;
  if (strcmp(name, "eglSwapBuffers") == 0) return (void*)eglSwapBuffers;
  if (strcmp(name, "eglSwapBuffersWithDamageKHR") == 0) return (void*)eglSwapBuffersWithDamageKHR;
  if (strcmp(name, "eglSwapBuffersWithDamageEXT") == 0) return (void*)eglSwapBuffersWithDamageEXT;
  if (strcmp(name, "glXGetProcAddress") == 0) return (void*)glXGetProcAddress;
  if (strcmp(name, "glXGetProcAddressARB") == 0) return (void*)glXGetProcAddressARB;
  if (strcmp(name, "eglGetProcAddress") == 0) return (void*)eglGetProcAddress;
  return found;
}

void* glXGetProcAddress(const unsigned char* name) {
  static proc_fn real;
  if (!real) real = (proc_fn)library_symbol("libGL.so.1", "glXGetProcAddress");
  return wrap((const char*)name, real ? real((const char*)name) : NULL);
}

void* glXGetProcAddressARB(const unsigned char* name) {
  static proc_fn real;
  if (!real) real = (proc_fn)library_symbol("libGL.so.1", "glXGetProcAddressARB");
  return wrap((const char*)name, real ? real((const char*)name) : NULL);
}

void* eglGetProcAddress(const char* name) {
  static proc_fn real;
  if (!real) real = (proc_fn)library_symbol("libEGL.so.1", "eglGetProcAddress");
  return wrap(name, real ? real(name) : NULL);
}

/* RTLD_NEXT lookups forwarded from here search after this shim rather than after the
 * original caller; the programs measured here do not depend on that difference. */
void* dlsym(void* handle, const char* name) {
  dlsym_fn fn = real_dlsym();
  return fn ? wrap(name, fn(handle, name)) : NULL;
}
