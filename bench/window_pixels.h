// What the X server shows of the benchmark's window, read back over a connection of its own, and
// a window put over it for a while, as a menu or a dialog would be.
#pragma once
#include <memory>
#include <vector>

struct SDL_Window;

class WindowPixels {
 public:
  WindowPixels();
  ~WindowPixels();
  WindowPixels(const WindowPixels&) = delete;
  WindowPixels& operator=(const WindowPixels&) = delete;

  bool ok() const;
  // The window's pixels on the screen as RGB, rows from the bottom as GL reads them, once the
  // window's own connection (SDL's) has been flushed through the server.
  bool Read(SDL_Window* window, int width, int height, std::vector<unsigned char>& rgb);

 private:
  struct Connection;
  std::unique_ptr<Connection> x_;
};

// A borderless window filled with one colour over part of the screen, until destroyed; when it
// goes, the server tells the window under it that it must paint again.
class CoverWindow {
 public:
  CoverWindow(int x, int y, int width, int height);
  ~CoverWindow();
  CoverWindow(const CoverWindow&) = delete;
  CoverWindow& operator=(const CoverWindow&) = delete;
  // Whether pixel (x, y) in GL window coordinates of a window `height` high lies under it.
  bool Covers(int x, int y, int height) const;

 private:
  SDL_Window* window_ = nullptr;
  int x_, y_, width_, height_;
};

// A plain window over the screen's top left corner, made and mapped over an X connection of its
// own, as a screensaver daemon makes the window its saver draws into; gone with the object.
class DaemonWindow {
 public:
  DaemonWindow(int width, int height);
  ~DaemonWindow();
  DaemonWindow(const DaemonWindow&) = delete;
  DaemonWindow& operator=(const DaemonWindow&) = delete;
  // The X window, 0 when it could not be made.
  unsigned long Id() const { return window_; }

 private:
  struct Connection;
  std::unique_ptr<Connection> x_;
  unsigned long window_ = 0;
};
