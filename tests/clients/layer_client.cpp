// A tiny client of the platform's Wayland host for the tests: every surface is cleared to the
// colour given, and what the host does is written to standard output, a line per event:
//   host layer_shell=1 power=1 toplevels=1 viewporter=1 seat=1 frames=shm-damage
//   added ID WIDTHxHEIGHT scale S
//   first-frame ID MS        (milliseconds from the surface's first configure)
//   read-back ID RRGGBB      (the middle pixel of that first frame, as GL reads it back)
//   frames ID N              (after every 30th frame of the surface)
//   resized ID WIDTHxHEIGHT scale S
//   removed ID frames N
//   end                       (input that ends a saver)
//   stopped frames N          (all surfaces' frames, on SIGTERM or after the end)
//   squares-done ID          (--squares: the last square drawn)
// Usage: layer_client --overlay|--background RRGGBB [--checker|--squares] [--frames egl|shm]
// --checker: every other pixel black, in a checkerboard of single pixels, which stays sharp only
// where the compositor shows the buffer's pixels one to one.
// --squares: after the first frame, each of the next kSquares frames adds one square
// (SquareAt) and tells the host only that square as drawn, unless the host knows nothing of
// its buffer; later frames draw and tell nothing. What shows must be the colour with every square
// on it, however the host keeps and shows its buffers.
// --frames: how the host shows frames (QUILLFIN_WAYLAND_FRAMES).
#include <GL/gl.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/os/monotonic_clock.h"
#include "platform/wayland/wayland_host.h"
#include "platform/wayland/wayland_host_client.h"

namespace {

plat::WaylandHost* gHost = nullptr;

void OnTerm(int) {
  if (gHost) gHost->RequestStop();
}

constexpr int kSquares = 8;
constexpr int kSquareSide = 48;

// Square k (1..kSquares): bottom-left corner in GL's pixels, and its colour.
struct Square {
  int x, y;
  unsigned colour;
};
Square SquareAt(int k) {
  return {40 + 110 * k, 30 + 61 * k,
          (static_cast<unsigned>(0x1c * k) << 16) | (static_cast<unsigned>(0xff - 0x18 * k) << 8) |
              static_cast<unsigned>(0x40 + 0x10 * k)};
}

void ClearTo(unsigned colour) {
  glClearColor(((colour >> 16) & 255) / 255.0f, ((colour >> 8) & 255) / 255.0f,
               (colour & 255) / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

class Client : public plat::WaylandHostClient {
 public:
  enum class Pattern { kPlain, kChecker, kSquares };
  Client(unsigned colour, Pattern pattern) : colour_(colour), pattern_(pattern) {}
  void SetHost(plat::WaylandHost* host) { host_ = host; }
  long frames() const { return frames_; }

  void SurfaceAdded(int id, int width, int height, double scale) override {
    surfaces_[id] = {plat::MonotonicUs(), 0, width, height};
    Say("added %d %dx%d scale %g\n", id, width, height, scale);
  }
  void SurfaceResized(int id, int width, int height, double scale) override {
    surfaces_[id].width = width;
    surfaces_[id].height = height;
    Say("resized %d %dx%d scale %g\n", id, width, height, scale);
  }
  void SurfaceRemoved(int id) override {
    Say("removed %d frames %ld\n", id, surfaces_[id].frames);
    surfaces_.erase(id);
  }
  void FrameWanted(int id, std::int64_t now, int bufferAge,
                   std::vector<plat::WaylandRect>* drawn) override {
    Surface& s = surfaces_[id];
    glViewport(0, 0, s.width, s.height);
    if (pattern_ == Pattern::kSquares && s.frames > 0 && bufferAge > 0) {
      DrawSquares(s, drawn);
    } else {
      ClearTo(colour_);
      if (pattern_ == Pattern::kChecker) DrawChecker(s.width, s.height);
      if (pattern_ == Pattern::kSquares) {
        for (int k = 1; k <= std::min<long>(s.frames, kSquares); ++k) DrawSquare(k);
      }
      drawn->push_back({0, 0, s.width, s.height});
    }
    if (s.frames++ == 0) {
      Say("first-frame %d %lld\n", id, static_cast<long long>((now - s.added) / 1000));
      GLubyte rgb[3] = {};
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(s.width / 2, s.height / 2, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
      Say("read-back %d %02x%02x%02x\n", id, rgb[0], rgb[1], rgb[2]);
    }
    if (s.frames % 30 == 0) Say("frames %d %ld\n", id, s.frames);
    if (pattern_ == Pattern::kSquares && s.frames == kSquares + 1) Say("squares-done %d\n", id);
    ++frames_;
  }
  void EndWanted() override {
    Say("end\n");
    host_->RequestStop();
  }

 private:
  struct Surface {
    std::int64_t added;
    long frames;
    int width, height;
  };
  // The frame's square, if it has one, drawn onto what the buffer holds.
  static void DrawSquares(const Surface& s, std::vector<plat::WaylandRect>* drawn) {
    if (s.frames > kSquares) return;
    const int k = static_cast<int>(s.frames);
    DrawSquare(k);
    drawn->push_back({SquareAt(k).x, SquareAt(k).y, kSquareSide, kSquareSide});
  }
  static void DrawSquare(int k) {
    const Square q = SquareAt(k);
    glEnable(GL_SCISSOR_TEST);
    glScissor(q.x, q.y, kSquareSide, kSquareSide);
    ClearTo(q.colour);
    glDisable(GL_SCISSOR_TEST);
  }
  // Black on every other pixel: a stipple of alternate bits, shifted by one on every row.
  static void DrawChecker(int width, int height) {
    GLubyte pattern[128];
    for (int row = 0; row < 32; ++row) {
      for (int i = 0; i < 4; ++i) pattern[row * 4 + i] = row % 2 ? 0x55 : 0xaa;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_POLYGON_STIPPLE);
    glPolygonStipple(pattern);
    glColor3f(0, 0, 0);
    glRecti(0, 0, width, height);
    glDisable(GL_POLYGON_STIPPLE);
  }
  template <typename... Args>
  static void Say(const char* format, Args... args) {
    std::printf(format, args...);
    std::fflush(stdout);
  }
  unsigned colour_;
  Pattern pattern_;
  plat::WaylandHost* host_ = nullptr;
  std::map<int, Surface> surfaces_;
  long frames_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Client::Pattern pattern = Client::Pattern::kPlain;
  bool usage = argc < 3 || (std::strcmp(argv[1], "--overlay") != 0 &&
                            std::strcmp(argv[1], "--background") != 0);
  for (int i = 3; i < argc && !usage; ++i) {
    if (std::strcmp(argv[i], "--checker") == 0) {
      pattern = Client::Pattern::kChecker;
    } else if (std::strcmp(argv[i], "--squares") == 0) {
      pattern = Client::Pattern::kSquares;
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      setenv("QUILLFIN_WAYLAND_FRAMES", argv[++i], 1);
    } else {
      usage = true;
    }
  }
  if (usage) {
    std::fprintf(
        stderr,
        "usage: %s --overlay|--background RRGGBB [--checker|--squares] [--frames egl|shm]\n",
        argv[0]);
    return 2;
  }
  const auto role = std::strcmp(argv[1], "--overlay") == 0 ? plat::WaylandHost::Role::kSaver
                                                           : plat::WaylandHost::Role::kWallpaper;
  Client client(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 16)), pattern);
  plat::WaylandHost host(role, client, "qf-layer-client");
  client.SetHost(&host);
  gHost = &host;
  struct sigaction action = {};
  action.sa_handler = OnTerm;
  sigaction(SIGTERM, &action, nullptr);
  std::string error;
  if (!host.Connect(&error)) {
    std::fprintf(stderr, "layer_client: %s\n", error.c_str());
    return 1;
  }
  std::printf("host layer_shell=%d power=%d toplevels=%d viewporter=%d seat=%d frames=%s\n",
              host.usesLayerShell(), host.followsOutputPower(), host.followsToplevels(),
              host.hasViewporter(), host.hasSeat(), host.frameMethod());
  std::fflush(stdout);
  const bool ran = host.Run(&error);
  std::printf("stopped frames %ld\n", client.frames());
  if (!ran) std::fprintf(stderr, "layer_client: %s\n", error.c_str());
  return ran ? 0 : 1;
}
