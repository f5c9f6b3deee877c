// WindowPixels over Xlib's XGetImage; CoverWindow over an SDL window's software surface;
// DaemonWindow over Xlib.
#include "window_pixels.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdlib.h>

// Reads the screen back and puts windows on it, with Xlib connections separate from SDL's for
// reading and for the daemon window. Because requests on different connections have no order
// between them, XSync is called before another connection relies on what was sent. A display or
// window that could not be opened leaves a null or zero handle, which later calls and the
// destructors test.
struct WindowPixels::Connection {
  Display* display = nullptr;
};

WindowPixels::WindowPixels() : x_(new Connection) {
  const char* name = getenv("DISPLAY");
  x_->display = XOpenDisplay(name);
}

WindowPixels::~WindowPixels() {
  if (x_->display) XCloseDisplay(x_->display);
}

bool WindowPixels::ok() const { return x_->display != nullptr; }

bool WindowPixels::Read(SDL_Window* window, int width, int height,
                        std::vector<unsigned char>& rgb) {
  if (!x_->display || !window) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  // What the program's connection sent has reached the server before this one asks.
  XSync(info.info.x11.display, False);
  int x = 0, y = 0;
  SDL_GetWindowPosition(window, &x, &y);
  // The root window is read rather than the window itself, so anything lying over it appears in
  // the result.
  XImage* image =
      XGetImage(x_->display, DefaultRootWindow(x_->display), x, y, static_cast<unsigned>(width),
                static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return false;
  rgb.resize(static_cast<std::size_t>(width) * height * 3);
  for (int row = 0; row < height; ++row) {
    // X counts rows from the top: with height 480, image row 0 goes to output row 479.
    unsigned char* out = &rgb[static_cast<std::size_t>(height - 1 - row) * width * 3];
    for (int col = 0; col < width; ++col) {
      const unsigned long p = XGetPixel(image, col, row);
      // The shifts fit masks 0xFF0000, 0xFF00 and 0xFF: pixel 0x123456 gives 0x12, 0x34, 0x56.
      out[3 * col] = static_cast<unsigned char>((p & image->red_mask) >> 16);
      out[3 * col + 1] = static_cast<unsigned char>((p & image->green_mask) >> 8);
      out[3 * col + 2] = static_cast<unsigned char>(p & image->blue_mask);
    }
  }
  XDestroyImage(image);
  return true;
}

CoverWindow::CoverWindow(int x, int y, int width, int height)
    : x_(x), y_(y), width_(width), height_(height) {
  window_ =
      SDL_CreateWindow("cover", x, y, width, height, SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
  if (!window_) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 250, 0, 250));
    SDL_UpdateWindowSurface(window_);
  }
  SDL_PumpEvents();
}

CoverWindow::~CoverWindow() {
  if (window_) SDL_DestroyWindow(window_);
}

bool CoverWindow::Covers(int x, int y, int height) const {
  const int top = height - 1 - y;  // from the top, as X counts
  // The far edges are excluded: y_ 10 and height_ 20 cover rows 10 to 29.
  return window_ && x >= x_ && x < x_ + width_ && top >= y_ && top < y_ + height_;
}

struct DaemonWindow::Connection {
  Display* display = nullptr;
};

DaemonWindow::DaemonWindow(int width, int height) : x_(new Connection) {
  x_->display = XOpenDisplay(getenv("DISPLAY"));
  if (!x_->display) return;
  window_ =
      XCreateSimpleWindow(x_->display, DefaultRootWindow(x_->display), 0, 0,
                          static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0, 0);
  XMapWindow(x_->display, window_);
  // Without this the requests could still sit in Xlib's buffer when another client uses Id().
  XSync(x_->display, False);
}

DaemonWindow::~DaemonWindow() {
  if (!x_->display) return;
  if (window_) XDestroyWindow(x_->display, window_);
  XCloseDisplay(x_->display);
}
