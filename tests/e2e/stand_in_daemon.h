// A stand-in screensaver daemon: windows made on the test's display the way a daemon makes
// them, for the saver copies to draw into, and what can be seen of them from outside.
#pragma once
#include <string>
#include <vector>

#include "harness.h"

struct _XDisplay;

namespace e2e {

class StandInDaemon {
 public:
  enum class Visual {
    kGlWithDepth,  // a double-buffered GL visual with a depth buffer, as a GL-aware daemon picks
    kNoDepth,      // a GL visual without a depth buffer: the copy must not draw straight into it
    kWithAlpha,    // a 32-bit GL visual with a depth buffer and an alpha channel, as a daemon
                   // that found no GL visual may take on a compositing server
  };

  explicit StandInDaemon(const std::string& display);
  ~StandInDaemon();
  StandInDaemon(const StandInDaemon&) = delete;
  StandInDaemon& operator=(const StandInDaemon&) = delete;

  bool ok() const { return display_ != nullptr; }

  // A black override-redirect window on the root, mapped, whose key and button presses the
  // daemon takes for itself (a copy that asked for button presses too would fail with
  // BadAccess). 0 when it cannot be made.
  unsigned long MakeWindow(int x, int y, int width, int height, Visual visual);
  // A child of the root that carries __SWM_VROOT, as virtual-root window managers and the
  // daemons mark their windows; it is made with MakeWindow.
  unsigned long MakeVirtualRoot(int x, int y, int width, int height);
  void Resize(unsigned long window, int width, int height);
  void Destroy(unsigned long window);

  unsigned long Root() const;
  // Windows on the root now, and the children of a window.
  std::vector<unsigned long> TopLevelWindows();
  std::vector<unsigned long> Children(unsigned long window);
  // Every window on the display made by process `pid` (over any of its connections), told
  // from the X-Resource extension's account of the clients.
  std::vector<unsigned long> WindowsMadeBy(int pid);
  // The window's parent; 0 when there is no such window.
  unsigned long ParentOf(unsigned long window);
  // Whether the window's visual is a GL visual with a depth buffer.
  bool HasDepthBuffer(unsigned long window);
  // What the screen shows over the window's rectangle.
  Image Grab(unsigned long window);
  // The share of the window's own pixels, read from it, whose alpha is fully opaque; 0 for a
  // window without an alpha channel.
  double OpaqueShare(unsigned long window);

 private:
  _XDisplay* display_ = nullptr;
  std::vector<unsigned long> windows_;
  std::vector<unsigned long> colormaps_;
};

// What a picture of a window shows, as a person would judge it.
struct PictureFacts {
  double meanLuma = 0;       // 0..255
  double whiteFraction = 0;  // pixels with every channel at 235 or more
  int distinctColours = 0;   // of the picture quantised to 4 bits a channel
  int darkCells = 0;         // of a 4 x 4 grid: cells that are nearly all black
};
PictureFacts Judge(const Image& picture);
// The scene fills the picture: no part of it is left black, and it is not one flat colour.
bool ShowsScene(const PictureFacts& facts);
// The fogged first frame of the program of its own: nearly all white.
bool LooksFoggedWhite(const PictureFacts& facts);

}  // namespace e2e
