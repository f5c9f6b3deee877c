// The Wayland host: the connection, the registry, the loop that sleeps in poll() until the
// compositor or a signal wakes it, and the outputs' surfaces.
#include "platform/wayland/wayland_host.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/wayland/wayland_egl.h"
#include "platform/wayland/wayland_globals.h"
#include "platform/wayland/wayland_host_client.h"
#include "platform/wayland/wayland_output.h"
#include "platform/wayland/wayland_seat.h"
#include "platform/wayland/wayland_toplevels.h"
#include "viewporter-client-protocol.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"
#include "wlr-output-power-management-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"
#define namespace layer_namespace  // an argument's name in the header, reserved in C++
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace

namespace plat {

class WaylandHost::Impl {
 public:
  Impl(WaylandHost::Role role, WaylandHostClient& client, const std::string& appId);
  ~Impl();

  bool Connect(std::string* error);
  bool Run(std::string* error);
  void RequestStop();

  void Global(std::uint32_t name, const char* interface, std::uint32_t version);
  void GlobalRemove(std::uint32_t name);
  void Ping(std::uint32_t serial) { xdg_wm_base_pong(globals.wmBase, serial); }
  void CoverChanged();

  std::string appId;
  WaylandGlobals globals;
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  WaylandEgl egl;
  std::vector<std::unique_ptr<WaylandOutput>> outputs;
  std::unique_ptr<WaylandSeat> seat;
  std::unique_ptr<WaylandToplevels> toplevels;
  int wake[2] = {-1, -1};  // the self-pipe RequestStop writes to
  bool connected = false;
};

namespace {

using Impl = WaylandHost::Impl;

// A global's version: what we speak, at most what is offered.
std::uint32_t Version(std::uint32_t offered, std::uint32_t most) { return std::min(offered, most); }

void OnGlobal(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version) {
  static_cast<Impl*>(data)->Global(name, interface, version);
}
void OnGlobalRemove(void* data, wl_registry*, uint32_t name) {
  static_cast<Impl*>(data)->GlobalRemove(name);
}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

void OnPing(void* data, xdg_wm_base*, uint32_t serial) { static_cast<Impl*>(data)->Ping(serial); }
const xdg_wm_base_listener kWmBaseListener = {OnPing};

std::string ConnectionError() {
  const char* socket = getenv("WAYLAND_SOCKET");
  const char* name = getenv("WAYLAND_DISPLAY");
  std::string where = socket && *socket
                          ? std::string("the socket in WAYLAND_SOCKET (") + socket + ")"
                      : name && *name ? std::string("WAYLAND_DISPLAY ") + name
                                      : std::string("wayland-0 (WAYLAND_DISPLAY is not set)");
  return "cannot connect to the Wayland compositor of " + where + ": " + std::strerror(errno);
}

// Where EGL tells the window's buffer age and shows only the damage, frames are drawn into the
// window surfaces; else (Mesa's software path over wl_shm, which does neither) into a
// framebuffer that lasts, with only what changed copied into shared memory. QUILLFIN_WAYLAND_FRAMES
// set to "egl" or "shm" picks one, for comparing them; shm needs a surfaceless context.
bool ChooseShmFrames(const WaylandEgl& egl, bool haveShm) {
  const bool shmPossible = haveShm && egl.offersSurfaceless();
  const char* asked = getenv("QUILLFIN_WAYLAND_FRAMES");
  if (asked && std::strcmp(asked, "egl") == 0) return false;
  if (asked && std::strcmp(asked, "shm") == 0) return shmPossible;
  return shmPossible && !egl.offersDamage();
}

}  // namespace

Impl::Impl(WaylandHost::Role role, WaylandHostClient& client, const std::string& id) : appId(id) {
  globals.appId = appId.c_str();
  globals.wallpaper = role == WaylandHost::Role::kWallpaper;
  globals.client = &client;
  globals.egl = &egl;
  globals.onEnd = [&client] { client.EndWanted(); };
}

Impl::~Impl() {
  // Surfaces first (their user hears of each, with the context current), the context last.
  outputs.clear();
  seat.reset();
  toplevels.reset();
  egl.Destroy();
  if (globals.layerShell) {
    if (zwlr_layer_shell_v1_get_version(globals.layerShell) >=
        ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION) {
      zwlr_layer_shell_v1_destroy(globals.layerShell);
    } else {
      wl_proxy_destroy(reinterpret_cast<wl_proxy*>(globals.layerShell));
    }
  }
  if (globals.wmBase) xdg_wm_base_destroy(globals.wmBase);
  if (globals.viewporter) wp_viewporter_destroy(globals.viewporter);
  if (globals.powerManager) zwlr_output_power_manager_v1_destroy(globals.powerManager);
  if (globals.shm) wl_shm_destroy(globals.shm);
  if (globals.compositor) wl_compositor_destroy(globals.compositor);
  if (registry) wl_registry_destroy(registry);
  if (display) {
    wl_display_flush(display);
    wl_display_disconnect(display);
  }
  for (int fd : wake) {
    if (fd >= 0) close(fd);
  }
}

bool Impl::Connect(std::string* error) {
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    *error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  // NULL: libwayland takes the socket handed over in WAYLAND_SOCKET where there is one, and
  // else the one WAYLAND_DISPLAY names.
  display = wl_display_connect(nullptr);
  if (!display) {
    *error = ConnectionError();
    return false;
  }
  // EGL first: the outputs' surfaces may be configured during the round trips below.
  if (!egl.Create(display, error)) return false;
  registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, this);
  // The first round trip brings the globals; the second what the bound ones tell at once (the
  // outputs' modes and scales, the seat's devices, the windows there are).
  if (wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0) {
    *error = std::string("the Wayland connection failed: ") + std::strerror(errno);
    return false;
  }
  if (!globals.compositor) {
    *error = "the compositor offers no wl_compositor";
    return false;
  }
  if (!globals.layerShell && (globals.wallpaper || !globals.wmBase)) {
    *error = globals.wallpaper
                 ? "the compositor offers no layer shell (zwlr_layer_shell_v1) for a wallpaper"
                 : "the compositor offers neither layer shell nor xdg-shell";
    return false;
  }
  globals.shmFrames = ChooseShmFrames(egl, globals.shm != nullptr);
  connected = true;
  return true;
}

void Impl::Global(std::uint32_t name, const char* interface, std::uint32_t version) {
  const auto bind = [&](const wl_interface* type, std::uint32_t most) {
    return wl_registry_bind(registry, name, type, Version(version, most));
  };
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    globals.compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    globals.shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
  } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
    globals.layerShell = static_cast<zwlr_layer_shell_v1*>(
        bind(&zwlr_layer_shell_v1_interface, zwlr_layer_shell_v1_interface.version));
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    globals.wmBase = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 2));
    xdg_wm_base_add_listener(globals.wmBase, &kWmBaseListener, this);
  } else if (std::strcmp(interface, wp_viewporter_interface.name) == 0) {
    globals.viewporter = static_cast<wp_viewporter*>(bind(&wp_viewporter_interface, 1));
  } else if (std::strcmp(interface, zwlr_output_power_manager_v1_interface.name) == 0) {
    globals.powerManager = static_cast<zwlr_output_power_manager_v1*>(
        bind(&zwlr_output_power_manager_v1_interface, 1));
    for (const auto& output : outputs) output->FollowPower();
  } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
    auto* output = static_cast<wl_output*>(bind(&wl_output_interface, WaylandOutput::kMostVersion));
    outputs.push_back(std::make_unique<WaylandOutput>(name, output, globals));
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0) {
    // A wallpaper takes no input; a saver listens to the first seat.
    if (!globals.wallpaper && !seat) {
      seat = std::make_unique<WaylandSeat>(
          static_cast<wl_seat*>(bind(&wl_seat_interface, WaylandSeat::kMostVersion)),
          globals.onEnd);
    }
  } else if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0) {
    // Only a wallpaper hides under full-screen windows.
    if (globals.wallpaper && !toplevels) {
      toplevels = std::make_unique<WaylandToplevels>(
          static_cast<zwlr_foreign_toplevel_manager_v1*>(
              bind(&zwlr_foreign_toplevel_manager_v1_interface, WaylandToplevels::kMostVersion)),
          [this] { CoverChanged(); });
    }
  }
}

void Impl::GlobalRemove(std::uint32_t name) {
  const auto it = std::find_if(outputs.begin(), outputs.end(),
                               [name](const auto& o) { return o->registryName() == name; });
  if (it == outputs.end()) return;  // the other globals this host binds do not go away
  if (toplevels) toplevels->ForgetOutput((*it)->output());
  outputs.erase(it);
}

void Impl::CoverChanged() {
  for (const auto& output : outputs) output->SetCovered(toplevels->Covers(output->output()));
}

void Impl::RequestStop() {
  const char byte = 1;
  // Async-signal-safe: a full pipe already holds a request.
  if (wake[1] >= 0) (void)!write(wake[1], &byte, 1);
}

bool Impl::Run(std::string* error) {
  if (!connected) {
    *error = "not connected";
    return false;
  }
  const auto failed = [&](const char* what) {
    *error = std::string(what) + ": " + std::strerror(errno);
    return false;
  };
  // The surfaces are made now, so that their user hears of them from Run alone.
  globals.started = true;
  for (const auto& output : outputs) output->Start();
  for (;;) {
    // Every frame the compositor asked for and that is shown, drawn before sleeping again.
    for (const auto& output : outputs) {
      if (output->WantsFrame() && !output->Draw()) {
        *error = "a frame could not be shown (EGL failed)";
        return false;
      }
    }
    while (wl_display_prepare_read(display) != 0) {
      if (wl_display_dispatch_pending(display) < 0) return failed("the Wayland connection failed");
    }
    pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {wake[0], POLLIN, 0}};
    // Requests written out first; a full socket is waited on as well.
    if (wl_display_flush(display) < 0) {
      if (errno != EAGAIN) {
        wl_display_cancel_read(display);
        return failed("the Wayland connection failed");
      }
      fds[0].events |= POLLOUT;
    }
    if (poll(fds, 2, -1) < 0) {
      wl_display_cancel_read(display);
      if (errno == EINTR) continue;
      return failed("poll");
    }
    if (fds[0].revents & POLLIN) {
      if (wl_display_read_events(display) < 0) return failed("the Wayland connection failed");
    } else {
      wl_display_cancel_read(display);
    }
    if (fds[0].revents & (POLLERR | POLLHUP) && !(fds[0].revents & POLLIN)) {
      *error = "the compositor closed the connection";
      return false;
    }
    if (wl_display_dispatch_pending(display) < 0) return failed("the Wayland connection failed");
    if (fds[1].revents & POLLIN) {
      char bytes[16];
      while (read(wake[0], bytes, sizeof bytes) > 0) {
      }
      return true;
    }
  }
}

WaylandHost::WaylandHost(Role role, WaylandHostClient& client, const std::string& appId)
    : role_(role), impl_(std::make_unique<Impl>(role, client, appId)) {}

WaylandHost::~WaylandHost() = default;

bool WaylandHost::Connect(std::string* error) { return impl_->Connect(error); }
bool WaylandHost::Run(std::string* error) { return impl_->Run(error); }
void WaylandHost::RequestStop() { impl_->RequestStop(); }
bool WaylandHost::usesLayerShell() const { return impl_->globals.layerShell != nullptr; }
bool WaylandHost::followsOutputPower() const { return impl_->globals.powerManager != nullptr; }
bool WaylandHost::followsToplevels() const { return impl_->toplevels != nullptr; }
bool WaylandHost::hasViewporter() const { return impl_->globals.viewporter != nullptr; }
bool WaylandHost::hasSeat() const { return impl_->seat != nullptr; }
const char* WaylandHost::frameMethod() const {
  if (impl_->globals.shmFrames) return "shm-damage";
  return impl_->egl.offersDamage() ? "egl-swap-with-damage" : "egl-swap";
}

}  // namespace plat
