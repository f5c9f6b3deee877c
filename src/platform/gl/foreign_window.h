// plat::ForeignWindow: an X window of another program (a screensaver daemon's) for GL drawing,
// watched for size changes and for its end.
#pragma once
#include <string>

struct SDL_Window;
struct _XDisplay;

namespace plat {

// SDL draws into the window, or, when the window's visual has no depth buffer or no double
// buffer (a daemon that found no GL visual gives its default one) or has an alpha channel, into
// a child window of ours that covers it with an opaque visual that has both, so the picture is
// the same. The window's
// structure and exposure events come to a connection of our own: SDL selects none on a window it did not
// make, and nothing else is selected on it (only one client may have button presses, and asking
// for them would fail the whole request).
class ForeignWindow {
 public:
  enum class Change {
    kNone,
    kResized,  // Width and Height give the new size
    kExposed,  // part of the picture was covered and must be drawn again
    kGone,     // the window was destroyed; nothing can be drawn any more
  };

  ForeignWindow() = default;
  ~ForeignWindow();
  ForeignWindow(const ForeignWindow&) = delete;
  ForeignWindow& operator=(const ForeignWindow&) = delete;

  // SDL video for drawing into foreign windows: the x11 driver whatever SDL_VIDEODRIVER says (a
  // window id means nothing to Wayland), GL in windows that SDL did not make, the system's
  // screensaver and blanking left alone, signals left to us. False with SDL's reason in *error.
  static bool StartVideo(std::string* error);
  static void StopVideo();

  // Opens window `id` on the display SDL uses; 0 opens the virtual root of the default screen
  // (the child of the root that carries __SWM_VROOT), else the root itself. False, with a line
  // for the user in *error, when there is no such window or no GL visual to draw with.
  bool Open(unsigned long id, std::string* error);
  // Reads what happened to the window since the last call, without waiting; kGone wins over a
  // size change, and a size change over an exposure. Also drains SDL's own event queue, which nothing else reads.
  Change Poll();

  unsigned long Id() const { return window_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool IsGone() const;
  // Whether the drawing goes into a child window of ours.
  bool DrawsIntoChild() const { return child_ != 0; }
  // Whether the window's centre lies on the primary display (SDL's display 0).
  bool OnPrimaryDisplay() const;

  // The SDL window over the drawable, for GlContext.
  SDL_Window* NativeWindow() const { return sdlWindow_; }

 private:
  bool CreateChild(int screen, std::string* error);
  void Close();

  _XDisplay* display_ = nullptr;  // our own connection
  unsigned long window_ = 0;
  unsigned long root_ = 0;
  unsigned long child_ = 0;
  unsigned long colormap_ = 0;
  int width_ = 0, height_ = 0;
  SDL_Window* sdlWindow_ = nullptr;
};

}  // namespace plat
