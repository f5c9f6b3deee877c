// StandInDaemon over Xlib and GLX; Judge over the pixels.
#include "stand_in_daemon.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>

#include <algorithm>
#include <set>

namespace e2e {
namespace {

// The first double-buffered GL visual of the default screen of X depth `xDepth` whose depth
// buffer is (or is not) there.
XVisualInfo* FindVisual(Display* display, bool withDepth, int xDepth) {
  XVisualInfo wanted = {};
  // Only the screen is filled in, because VisualScreenMask makes that the only field compared; the
  // GL properties are sifted in the loop below.
  wanted.screen = DefaultScreen(display);
  int count = 0;
  XVisualInfo* all = XGetVisualInfo(display, VisualScreenMask, &wanted, &count);
  XVisualInfo* found = nullptr;
  for (int i = 0; i < count && !found; ++i) {
    int useGl = 0, rgba = 0, doubleBuffer = 0, depth = 0;
    // glXGetConfig returns 0 on success. A visual that GLX cannot describe or render to is dropped
    // here, before its other attributes are asked for.
    if (glXGetConfig(display, &all[i], GLX_USE_GL, &useGl) != 0 || !useGl) continue;
    glXGetConfig(display, &all[i], GLX_RGBA, &rgba);
    glXGetConfig(display, &all[i], GLX_DOUBLEBUFFER, &doubleBuffer);
    glXGetConfig(display, &all[i], GLX_DEPTH_SIZE, &depth);
    if (!rgba || !doubleBuffer || all[i].depth != xDepth || (depth > 0) != withDepth) continue;
    int n = 0;
    // Asking again by visual id gives a separate one-entry list, so the full list can be freed
    // below while the result lives on. The caller must release it with XFree.
    found = XGetVisualInfo(display, VisualIDMask | VisualScreenMask, &all[i], &n);
  }
  if (all) XFree(all);
  return found;
}

}  // namespace

StandInDaemon::StandInDaemon(const std::string& display)
    : display_(XOpenDisplay(display.c_str())) {}

// The windows go before the colormaps they use, and the connection last, since both kinds of
// request need it.
StandInDaemon::~StandInDaemon() {
  if (!display_) return;
  for (unsigned long w : windows_) XDestroyWindow(display_, w);
  for (unsigned long c : colormaps_) XFreeColormap(display_, c);
  XCloseDisplay(display_);
}

unsigned long StandInDaemon::MakeWindow(int x, int y, int width, int height, Visual visual) {
  if (!display_) return 0;
  // kGlWithDepth asks for depth 24 with a depth buffer, kNoDepth for 24 without one, and
  // kWithAlpha for 32 with one.
  XVisualInfo* info =
      FindVisual(display_, visual != Visual::kNoDepth, visual == Visual::kWithAlpha ? 32 : 24);
  if (!info) return 0;
  const Window root = DefaultRootWindow(display_);
  XSetWindowAttributes set = {};
  // A window does not have to share its parent's visual, but then it needs a colormap made for its
  // own; inheriting the root's would fail with BadMatch.
  set.colormap = XCreateColormap(display_, root, info->visual, AllocNone);
  // Set for the same reason: the default border is copied from the parent, which is an error when
  // the depths differ, even at border width 0.
  set.border_pixel = 0;
  // Opaque black: in a visual with an alpha channel the bits beside the colour are set too.
  set.background_pixel = visual == Visual::kWithAlpha
                             ? ~(info->red_mask | info->green_mask | info->blue_mask) & 0xFFFFFFFFul
                             : BlackPixel(display_, DefaultScreen(display_));
  // Keeps a window manager from reparenting or moving the window, so it stays a direct child of
  // the root at the coordinates given.
  set.override_redirect = True;
  set.event_mask = KeyPressMask | ButtonPressMask | PointerMotionMask | StructureNotifyMask;
  const Window w = XCreateWindow(
      display_, root, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
      info->depth, InputOutput, info->visual,
      CWColormap | CWBorderPixel | CWBackPixel | CWOverrideRedirect | CWEventMask, &set);
  XFree(info);
  colormaps_.push_back(set.colormap);
  XMapRaised(display_, w);
  // Waits until the server has handled the requests, so that another process can use the window id
  // as soon as it is returned.
  XSync(display_, False);
  windows_.push_back(w);
  return w;
}

unsigned long StandInDaemon::MakeVirtualRoot(int x, int y, int width, int height) {
  const unsigned long w = MakeWindow(x, y, width, height, Visual::kGlWithDepth);
  if (!w) return 0;
  const Atom vroot = XInternAtom(display_, "__SWM_VROOT", False);
  // Xlib takes format 32 property data as an array of longs, which is what a Window is, so its
  // address can be passed as it stands. The property's value is the window's own id.
  const Window value = w;
  XChangeProperty(display_, w, vroot, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&value), 1);
  XSync(display_, False);
  return w;
}

void StandInDaemon::Resize(unsigned long window, int width, int height) {
  XResizeWindow(display_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(display_, False);
}

void StandInDaemon::Destroy(unsigned long window) {
  XDestroyWindow(display_, window);
  XSync(display_, False);
  // Forgetting the id keeps the destructor from destroying the window a second time. Its colormap
  // stays listed until then.
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

unsigned long StandInDaemon::Root() const { return display_ ? DefaultRootWindow(display_) : 0; }

std::vector<unsigned long> StandInDaemon::TopLevelWindows() {
  return Children(DefaultRootWindow(display_));
}

std::vector<unsigned long> StandInDaemon::Children(unsigned long window) {
  std::vector<unsigned long> out;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (display_ && XQueryTree(display_, window, &root, &parent, &children, &count)) {
    out.assign(children, children + count);
    // A window without children yields a null list and a count of 0, which leaves the result empty
    // and nothing to free.
    if (children) XFree(children);
  }
  return out;
}

std::vector<unsigned long> StandInDaemon::WindowsMadeBy(int pid) {
  std::vector<unsigned long> made;
  if (!display_) return made;
  // Client 0 stands for every client, so one query returns the process ids of all connections.
  XResClientIdSpec everyone = {0, XRES_CLIENT_ID_PID_MASK};
  long count = 0;
  XResClientIdValue* ids = nullptr;
  if (XResQueryClientIds(display_, 1, &everyone, &count, &ids) != Success) return made;
  std::vector<XID> bases;  // the process's connections, by their first resource id
  for (long i = 0; i < count; ++i) {
    // The value's first member names the client it belongs to.
    const auto& [clientId, length, value] = ids[i];
    if (XResGetClientPid(&ids[i]) == pid) bases.push_back(clientId.client);
  }
  XResClientIdsDestroy(count, ids);
  int clientCount = 0;
  XResClient* clients = nullptr;
  XID mask = 0;
  if (XResQueryClients(display_, &clientCount, &clients) && clientCount > 0) {
    // The mask covers the id bits a client hands out itself. It is the same for every client, so
    // the first entry will do.
    mask = clients[0].resource_mask;
    XFree(clients);
  }
  // Walks the whole tree from the root with an explicit stack, so windows nested inside another
  // client's window are found too.
  std::vector<unsigned long> stack{DefaultRootWindow(display_)};
  while (!stack.empty()) {
    const unsigned long w = stack.back();
    stack.pop_back();
    for (XID base : bases) {
      // Clearing the client's own bits leaves the base of the connection that made the window:
      // with mask 0x1FFFFF, window 0x2400007 gives 0x2400000.
      if ((w & ~mask) == base) made.push_back(w);
    }
    for (unsigned long child : Children(w)) stack.push_back(child);
  }
  return made;
}

unsigned long StandInDaemon::ParentOf(unsigned long window) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!display_ || !XQueryTree(display_, window, &root, &parent, &children, &count)) return 0;
  // XQueryTree allocates the child list even though only the parent is wanted here.
  if (children) XFree(children);
  return parent;
}

bool StandInDaemon::HasDepthBuffer(unsigned long window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, window, &attributes)) return false;
  XVisualInfo wanted = {};
  wanted.visualid = XVisualIDFromVisual(attributes.visual);
  int count = 0;
  XVisualInfo* info = XGetVisualInfo(display_, VisualIDMask, &wanted, &count);
  if (!info) return false;
  int useGl = 0, depth = 0;
  glXGetConfig(display_, info, GLX_USE_GL, &useGl);
  glXGetConfig(display_, info, GLX_DEPTH_SIZE, &depth);
  XFree(info);
  return useGl && depth > 0;
}

Image StandInDaemon::Grab(unsigned long window) {
  Image picture;
  XWindowAttributes attributes;
  if (!display_ || !XGetWindowAttributes(display_, window, &attributes)) return picture;
  const Window root = DefaultRootWindow(display_);
  int x = 0, y = 0;
  Window under = 0;
  // Gives the window's inner origin in root coordinates, however deeply it is nested. The
  // rectangle must lie within the screen, or XGetImage on the root fails with BadMatch.
  XTranslateCoordinates(display_, window, root, 0, 0, &x, &y, &under);
  // From the root: it holds what every window over the rectangle shows, whatever its visual.
  XImage* image = XGetImage(display_, root, x, y, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return picture;
  picture.width = attributes.width;
  picture.height = attributes.height;
  picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
  std::uint8_t* out = picture.rgb.data();
  for (int row = 0; row < picture.height; ++row) {
    for (int col = 0; col < picture.width; ++col) {
      // The shifts below expect red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7:
      // 0xFF8040 becomes 255, 128, 64.
      const unsigned long pixel = XGetPixel(image, col, row);
      *out++ = static_cast<std::uint8_t>((pixel & image->red_mask) >> 16);
      *out++ = static_cast<std::uint8_t>((pixel & image->green_mask) >> 8);
      *out++ = static_cast<std::uint8_t>(pixel & image->blue_mask);
    }
  }
  XDestroyImage(image);
  return picture;
}

// Unlike Grab this reads the window itself, because the alpha bits are not to be had from a root
// of another depth. The window must be mapped and within the screen for XGetImage to succeed.
double StandInDaemon::OpaqueShare(unsigned long window) {
  XWindowAttributes attributes;
  if (!display_ || !XGetWindowAttributes(display_, window, &attributes) || attributes.depth != 32)
    return 0;
  XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return 0;
  // Whatever the colour masks leave over is alpha. With 8 bits a colour that is 0xFF000000 once
  // cut to 32 bits, which the comparison below does because a long may be wider.
  const unsigned long alphaMask = ~(image->red_mask | image->green_mask | image->blue_mask);
  long opaque = 0;
  for (int y = 0; y < attributes.height; ++y) {
    for (int x = 0; x < attributes.width; ++x) {
      if ((XGetPixel(image, x, y) & alphaMask & 0xFFFFFFFFul) == (alphaMask & 0xFFFFFFFFul))
        ++opaque;
    }
  }
  XDestroyImage(image);
  return static_cast<double>(opaque) / (static_cast<double>(attributes.width) * attributes.height);
}

PictureFacts Judge(const Image& picture) {
  PictureFacts facts;
  if (!picture.ok()) {
    // With no picture every cell counts as dark, so ShowsScene is false; the other facts stay 0,
    // so LooksFoggedWhite is false as well.
    facts.darkCells = 16;
    return facts;
  }
  std::set<std::uint32_t> colours;
  double lumaSum = 0;
  long white = 0;
  long cellPixels[16] = {}, cellDark[16] = {};
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t c = picture.At(x, y);
      const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
      const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
      lumaSum += luma;
      if (r >= 235 && g >= 235 && b >= 235) ++white;
      // Keeps the top 4 bits of each channel in a 12-bit key, so slight shading does not count as
      // new colours: 200, 100, 50 becomes 0xC63.
      colours.insert(((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
      // Multiplying before dividing keeps the integer result in 0 to 3: in a 640 x 480 picture,
      // pixel (639, 479) gives row 3, column 3, hence cell 15.
      const int cell = (y * 4 / picture.height) * 4 + x * 4 / picture.width;
      ++cellPixels[cell];
      if (luma < 8) ++cellDark[cell];
    }
  }
  const double pixels = static_cast<double>(picture.width) * picture.height;
  facts.meanLuma = lumaSum / pixels;
  facts.whiteFraction = white / pixels;
  facts.distinctColours = static_cast<int>(colours.size());
  for (int cell = 0; cell < 16; ++cell) {
    // Nine tenths dark, in whole numbers: a cell of 19200 pixels counts from 17280 dark ones. A
    // cell is empty only when the picture is under 4 pixels wide or high, and counts as dark.
    if (cellPixels[cell] == 0 || cellDark[cell] * 10 >= cellPixels[cell] * 9) ++facts.darkCells;
  }
  return facts;
}

bool ShowsScene(const PictureFacts& facts) {
  // A single dark cell is enough to fail, so a scene that covers only part of the window is
  // caught.
  return facts.darkCells == 0 && facts.distinctColours >= 32 && facts.whiteFraction < 0.5;
}

bool LooksFoggedWhite(const PictureFacts& facts) {
  // The mean catches an even pale grey that misses the white limit: at 220 in every channel no
  // pixel counts as white, yet the luma is 220. This is not the opposite of ShowsScene; a bright,
  // varied picture can satisfy both.
  return facts.whiteFraction >= 0.5 || facts.meanLuma >= 200;
}

}  // namespace e2e
