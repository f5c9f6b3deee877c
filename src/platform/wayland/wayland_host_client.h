// plat::WaylandHostClient: what the Wayland host calls on whoever draws into its surfaces. Every
// call comes on the thread that runs WaylandHost::Run, with the host's one GL context current
// and drawing into the buffer of the surface named (so GL objects made in any call serve every
// surface).
#pragma once
#include <cstdint>
#include <vector>

namespace plat {

// A rectangle of a surface's buffer in pixels, origin at the bottom left as GL counts.
struct WaylandRect {
  int x, y, width, height;
};

class WaylandHostClient {
 public:
  virtual ~WaylandHostClient() = default;
  // A surface now covers an output: `id` names it until SurfaceRemoved, and is never reused.
  // Sizes are in the buffer's pixels; `scale` is pixels per surface unit (2 on a doubled
  // output, 1.5 on one scaled by that much where the compositor offers viewporter).
  virtual void SurfaceAdded(int id, int pixelWidth, int pixelHeight, double scale) = 0;
  virtual void SurfaceResized(int id, int pixelWidth, int pixelHeight, double scale) = 0;
  // The output went away or the compositor closed the surface. The context is still current on
  // the surface, which is destroyed after the call.
  virtual void SurfaceRemoved(int id) = 0;
  // The compositor will show a new frame of this surface. `bufferAge` is how many frames ago
  // the pixels of the buffer drawn into were drawn (1: the frame before this one), or 0 when it
  // holds nothing known and the frame must be drawn whole. Put in *drawn the rectangles whose
  // pixels the frame changed (the whole buffer, for a frame drawn whole; none when nothing
  // did): the host shows only those. `monotonicUs` is the monotonic clock's time now, in
  // microseconds. The host shows the frame after the call.
  virtual void FrameWanted(int id, std::int64_t monotonicUs, int bufferAge,
                           std::vector<WaylandRect>* drawn) = 0;
  // A saver's end by input: a key pressed, a button clicked, or the pointer moved more than a
  // few pixels. The host goes on until RequestStop.
  virtual void EndWanted() = 0;
};

}  // namespace plat
