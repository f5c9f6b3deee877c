// plat::GlPresent: how the frames of the current GL context's window reach the screen: the age
// of the back buffer's pixels, and showing the whole back buffer or only parts of it.
#pragma once

namespace plat {

class GlPresent {
 public:
  // A rectangle of the drawable in pixels, origin at the bottom left as GL counts.
  struct Box {
    int x, y, width, height;
  };

  // Finds what the window system offers the GL context current now: GLX's buffer age and
  // sub-buffer copy where SDL's GL runs on GLX, EGL's buffer age and swap with damage where it
  // runs on EGL. The functions are looked up through SDL, in the library SDL loaded. Without a
  // current context nothing is found, and frames are swapped whole with an unknown age.
  void Attach();

  // How many frames old the back buffer's pixels are: 1 when it holds the frame shown last,
  // 2 the one before, ...; 0 when they are unknown (nothing shown yet, a driver that does not
  // say, a drawable that was resized).
  int BackBufferAge();
  // Shows the whole back buffer.
  void ShowAll();
  // Shows these rectangles of the back buffer and leaves the rest of the window as it was
  // shown last; the whole buffer where the platform cannot show parts.
  void ShowParts(const Box* boxes, int count);
  // Forgets what the back buffer holds: the drawable was resized, or drawn on by others.
  void Forget() { shownSize_[0] = shownSize_[1] = -1; }
  // The drawable's size as its owner knows it, for windows whose size changes SDL never hears
  // of (a window it did not make); until then, and with 0, SDL's size counts.
  void UseDrawableSize(int width, int height) {
    ownerSize_[0] = width;
    ownerSize_[1] = height;
  }

  // How frames are shown, for reports: "copy", "swap-with-damage", "swap" or "none".
  const char* Method() const;

 private:
  enum class Backend { kNone, kGlx, kEgl };
  void DrawableSize(int& width, int& height) const;
  void Swap();

  Backend backend_ = Backend::kNone;
  void* display_ = nullptr;  // GLX: the X display; EGL: the EGLDisplay
  unsigned long drawable_ = 0;
  void* surface_ = nullptr;  // EGL surface
  // GLX_EXT_buffer_age / EGL_EXT_buffer_age, and the query that reads it.
  bool hasAge_ = false;
  void* queryAge_ = nullptr;
  // GLX_MESA_copy_sub_buffer's copy, or EGL's swap with damage.
  void* showParts_ = nullptr;
  // Frames go to the screen by copying from the back buffer, which then keeps its pixels: the
  // driver's swap does not say how old the buffer it hands back is.
  bool copying_ = false;
  // A swap after a resize gave the back buffer its new size: the next frame draws it whole.
  bool resizedBySwap_ = false;
  int swaps_ = 0;  // swaps made, until the driver's age is known to be useful or not
  bool ageWorks_ = false;
  int shownSize_[2] = {-1, -1};  // the drawable's size when its back buffer was last shown
  int ownerSize_[2] = {0, 0};    // UseDrawableSize's
};

}  // namespace plat
