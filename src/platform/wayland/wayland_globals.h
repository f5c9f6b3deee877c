// plat::WaylandGlobals: what every output's surface is made with, owned by the host: the
// compositor's globals, the one GL context, the host's user, and the role.
#pragma once
#include <functional>

struct wl_compositor;
struct wl_shm;
struct wp_viewporter;
struct xdg_wm_base;
struct zwlr_layer_shell_v1;
struct zwlr_output_power_manager_v1;

namespace plat {

class WaylandEgl;
class WaylandHostClient;

struct WaylandGlobals {
  wl_compositor* compositor = nullptr;
  zwlr_layer_shell_v1* layerShell = nullptr;  // null where the compositor has none
  xdg_wm_base* wmBase = nullptr;              // the full-screen windows without layer shell
  wp_viewporter* viewporter = nullptr;        // exact pixels on fractionally scaled outputs
  zwlr_output_power_manager_v1* powerManager = nullptr;
  wl_shm* shm = nullptr;
  WaylandEgl* egl = nullptr;
  // Frames drawn into a framebuffer that lasts and copied, as far as they changed, into shared
  // memory; else into EGL window surfaces.
  bool shmFrames = false;
  WaylandHostClient* client = nullptr;
  bool wallpaper = false;  // the background layer and no input, or else a saver
  const char* appId = "";
  int nextSurfaceId = 1;
  bool started = false;         // surfaces are made from the host's Run on
  std::function<void()> onEnd;  // a saver's window closed by the compositor
};

}  // namespace plat
