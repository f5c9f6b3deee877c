// ForeignWindow: the window's checks, the virtual root, the child window with a GL visual, the
// structure events on our own connection, and the X errors that mean the window has gone.
#include "platform/gl/foreign_window.h"

#include <GL/glx.h>
#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

#include "platform/os/no_bus_autolaunch.h"

namespace plat {
namespace {

// GLX's error for a drawable that does not exist, counted from the extension's error base.
constexpr int kGlxBadDrawable = 2;

// The window being drawn into and our child in it: errors that name them after the daemon has
// destroyed the window (the drawing requests already on their way) mean the end, not a fault.
unsigned long g_window = 0;
unsigned long g_child = 0;
int g_glxErrorBase = -1;
volatile bool g_gone = false;
// While set, every error is only recorded: the window checks expect some.
bool g_trapping = false;
int g_trappedError = 0;
XErrorHandler g_previous = nullptr;

bool NamesOurWindow(const XErrorEvent& e) {
  return g_window != 0 && (e.resourceid == g_window || (g_child != 0 && e.resourceid == g_child));
}

bool MeansGone(const XErrorEvent& e) {
  return e.error_code == BadWindow || e.error_code == BadDrawable ||
         (g_glxErrorBase >= 0 && e.error_code == g_glxErrorBase + kGlxBadDrawable);
}

int OnXError(Display* display, XErrorEvent* error) {
  if (g_trapping) {
    g_trappedError = error->error_code;
    return 0;
  }
  if (NamesOurWindow(*error) && MeansGone(*error)) {
    g_gone = true;
    return 0;
  }
  return g_previous ? g_previous(display, error) : 0;
}

void InstallErrorHandler() {
  const XErrorHandler previous = XSetErrorHandler(OnXError);
  if (previous != OnXError) g_previous = previous;
}

// Runs `request` on `display` and tells whether the server answered it with an error.
template <typename Request>
bool FailsOnServer(Display* display, Request request) {
  XSync(display, False);
  g_trapping = true;
  g_trappedError = 0;
  request();
  XSync(display, False);
  g_trapping = false;
  return g_trappedError != 0;
}

// The child of the root that a virtual-root window manager or a daemon marks with
// __SWM_VROOT, else the root.
Window VirtualRoot(Display* display, Window root) {
  const Atom vroot = XInternAtom(display, "__SWM_VROOT", True);
  if (vroot == None) return root;
  Window rootReturn = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) return root;
  Window found = root;
  for (unsigned int i = 0; i < count && found == root; ++i) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool failed = FailsOnServer(display, [&] {
      XGetWindowProperty(display, children[i], vroot, 0, 1, False, XA_WINDOW, &type, &format,
                         &items, &after, &data);
    });
    if (!failed && type == XA_WINDOW && format == 32 && items == 1 && data) {
      found = *reinterpret_cast<Window*>(data);
    }
    if (data) XFree(data);
  }
  if (children) XFree(children);
  return found;
}

// Whether the visual's pixels carry an alpha channel beside red, green and blue (a 32-bit
// visual for compositing managers).
bool HasAlphaChannel(const XVisualInfo& info) {
  const int colourBits = __builtin_popcountl(info.red_mask | info.green_mask | info.blue_mask);
  return info.depth > colourBits;
}

// Whether GL can draw the scene straight into a window of this visual: RGBA, double-buffered
// (a single buffer would show every frame being drawn), with a depth buffer of at least
// `depthBits`, and opaque. The scene leaves alpha below 1 where nothing covers the clear colour,
// and a compositing manager would show what lies under such a window through it.
bool DrawsScene(Display* display, XVisualInfo& info, int depthBits) {
  int useGl = 0, rgba = 0, doubleBuffer = 0, depth = 0;
  return glXGetConfig(display, &info, GLX_USE_GL, &useGl) == 0 && useGl &&
         glXGetConfig(display, &info, GLX_RGBA, &rgba) == 0 && rgba &&
         glXGetConfig(display, &info, GLX_DOUBLEBUFFER, &doubleBuffer) == 0 && doubleBuffer &&
         glXGetConfig(display, &info, GLX_DEPTH_SIZE, &depth) == 0 && depth >= depthBits &&
         !HasAlphaChannel(info);
}

bool VisualDrawsScene(Display* display, Visual* visual, int screen) {
  XVisualInfo wanted = {};
  wanted.visualid = XVisualIDFromVisual(visual);
  wanted.screen = screen;
  int count = 0;
  XVisualInfo* info = XGetVisualInfo(display, VisualIDMask | VisualScreenMask, &wanted, &count);
  if (!info) return false;
  const bool ok = DrawsScene(display, *info, 16);
  XFree(info);
  return ok;
}

// A visual of the screen that draws the scene, with a 24-bit depth buffer where one has it;
// null when none does. The caller frees it.
XVisualInfo* FindSceneVisual(Display* display, int screen) {
  XVisualInfo wanted = {};
  wanted.screen = screen;
  int count = 0;
  XVisualInfo* all = XGetVisualInfo(display, VisualScreenMask, &wanted, &count);
  XVisualInfo* found = nullptr;
  for (int depthBits : {24, 16}) {
    for (int i = 0; i < count && !found; ++i) {
      if (!DrawsScene(display, all[i], depthBits)) continue;
      int n = 0;
      found = XGetVisualInfo(display, VisualIDMask | VisualScreenMask, &all[i], &n);
    }
  }
  if (all) XFree(all);
  return found;
}

std::string Hex(unsigned long id) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", id);
  return text;
}

}  // namespace

ForeignWindow::~ForeignWindow() { Close(); }

bool ForeignWindow::StartVideo(std::string* error) {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
  SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const NoBusAutolaunch noAutolaunch;  // SDL looks for the session bus here
  if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
  *error = SDL_GetError();
  return false;
}

void ForeignWindow::StopVideo() { SDL_Quit(); }

bool ForeignWindow::Open(unsigned long id, std::string* error) {
  Close();
  display_ = XOpenDisplay(nullptr);
  if (!display_) {
    *error = "cannot open the X display";
    return false;
  }
  InstallErrorHandler();
  int glxEvents = 0;
  if (!glXQueryExtension(display_, &g_glxErrorBase, &glxEvents)) {
    *error = "the X display has no GL (GLX)";
    return false;
  }
  root_ = DefaultRootWindow(display_);
  if (id == 0) id = VirtualRoot(display_, root_);

  XWindowAttributes attributes = {};
  Status status = 0;
  if (FailsOnServer(display_, [&] { status = XGetWindowAttributes(display_, id, &attributes); }) ||
      !status) {
    *error = "there is no X window " + Hex(id);
    return false;
  }
  root_ = attributes.root;
  window_ = id;
  width_ = attributes.width;
  height_ = attributes.height;
  // Size changes, the window's destruction, and exposures (what was covered must be drawn
  // again): none of these is a selection only one client may hold.
  XSelectInput(display_, window_, StructureNotifyMask | ExposureMask);
  g_window = window_;
  g_gone = false;

  const int screen = XScreenNumberOfScreen(attributes.screen);
  unsigned long drawable = window_;
  if (!VisualDrawsScene(display_, attributes.visual, screen)) {
    if (!CreateChild(screen, error)) return false;
    drawable = child_;
  }
  XSync(display_, False);

  sdlWindow_ = SDL_CreateWindowFrom(reinterpret_cast<const void*>(drawable));
  if (!sdlWindow_) {
    *error = "SDL cannot use X window " + Hex(drawable) + ": " + SDL_GetError();
    return false;
  }
  return true;
}

bool ForeignWindow::CreateChild(int screen, std::string* error) {
  XVisualInfo* info = FindSceneVisual(display_, screen);
  if (!info) {
    *error = "no GL visual with a depth buffer for X window " + Hex(window_);
    return false;
  }
  colormap_ = XCreateColormap(display_, root_, info->visual, AllocNone);
  XSetWindowAttributes set = {};
  set.colormap = colormap_;
  set.border_pixel = 0;
  set.background_pixel = BlackPixel(display_, screen);  // until the first frame: no flash
  // Only the root's children are managed: should the window be the root, the child stays
  // out of the window manager's hands as the daemon's own windows do.
  set.override_redirect = True;
  child_ = XCreateWindow(display_, window_, 0, 0, width_ > 0 ? width_ : 1,
                         height_ > 0 ? height_ : 1, 0, info->depth, InputOutput, info->visual,
                         CWColormap | CWBorderPixel | CWBackPixel | CWOverrideRedirect, &set);
  XFree(info);
  if (!child_) {
    *error = "cannot make a GL window in X window " + Hex(window_);
    return false;
  }
  g_child = child_;
  XSelectInput(display_, child_, ExposureMask);
  XMapWindow(display_, child_);
  return true;
}

ForeignWindow::Change ForeignWindow::Poll() {
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  Change change = IsGone() ? Change::kGone : Change::kNone;
  if (!display_) return change;
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == DestroyNotify && event.xdestroywindow.window == window_) {
      g_gone = true;
      change = Change::kGone;
    } else if (event.type == ConfigureNotify && event.xconfigure.window == window_ &&
               (event.xconfigure.width != width_ || event.xconfigure.height != height_)) {
      width_ = event.xconfigure.width;
      height_ = event.xconfigure.height;
      if (change == Change::kNone || change == Change::kExposed) change = Change::kResized;
    } else if (event.type == Expose && change == Change::kNone) {
      change = Change::kExposed;
    }
  }
  if (change == Change::kResized && child_) {
    // Done before the next frame is drawn, which is drawn whole at the new size: frames after
    // it redraw only what changed.
    XResizeWindow(display_, child_, width_, height_);
    XSync(display_, False);
  }
  return change;
}

bool ForeignWindow::IsGone() const { return g_gone; }

bool ForeignWindow::OnPrimaryDisplay() const {
  if (!display_ || SDL_GetNumVideoDisplays() <= 1) return true;
  int x = 0, y = 0;
  Window under = 0;
  if (!XTranslateCoordinates(display_, window_, root_, width_ / 2, height_ / 2, &x, &y, &under))
    return false;
  SDL_Rect primary;
  if (SDL_GetDisplayBounds(0, &primary) != 0) return true;
  return x >= primary.x && x < primary.x + primary.w && y >= primary.y && y < primary.y + primary.h;
}

void ForeignWindow::Close() {
  if (sdlWindow_) SDL_DestroyWindow(sdlWindow_);  // a window SDL did not make stays
  sdlWindow_ = nullptr;
  if (display_) {
    if (child_ && !IsGone()) XDestroyWindow(display_, child_);
    if (colormap_) XFreeColormap(display_, colormap_);
    XCloseDisplay(display_);
  }
  display_ = nullptr;
  g_window = g_child = 0;
  window_ = child_ = colormap_ = 0;
  width_ = height_ = 0;
}

}  // namespace plat
