// plat::WaylandHost: the program's own surfaces on a Wayland compositor, one on every output,
// drawn with one EGL display and one GL context and paced by the compositor's frame callbacks.
// A saver gets the overlay layer and the keyboard, or full-screen windows where there is no
// layer shell; a wallpaper gets the background layer and no input. Outputs plugged in or out
// while it runs gain or lose their surface. No surface that is not shown (its output powered
// off, or for a wallpaper a full-screen window in front of it) is drawn, and between frames the
// host sleeps in poll().
#pragma once
#include <memory>
#include <string>

namespace plat {

class WaylandHostClient;

class WaylandHost {
 public:
  enum class Role { kSaver, kWallpaper };

  // `appId` names the surfaces to the compositor (the layer's namespace, the window's app id).
  WaylandHost(Role role, WaylandHostClient& client, const std::string& appId);
  ~WaylandHost();
  WaylandHost(const WaylandHost&) = delete;
  WaylandHost& operator=(const WaylandHost&) = delete;

  // Connects to the compositor of WAYLAND_DISPLAY, or to the socket handed over in
  // WAYLAND_SOCKET, learns what it offers and makes the GL context. False, with the reason in
  // *error, when there is no compositor, no way to show a surface for the role (a wallpaper
  // needs layer shell), or no GL.
  bool Connect(std::string* error);
  // Shows the surfaces and serves them until RequestStop or until the connection fails; false,
  // with the reason, in the second case. The client's calls all come from here.
  bool Run(std::string* error);
  // Makes Run return. Async-signal-safe; any thread.
  void RequestStop();

  Role role() const { return role_; }
  // What the compositor offered, once connected.
  bool usesLayerShell() const;
  bool followsOutputPower() const;
  bool followsToplevels() const;
  bool hasViewporter() const;
  bool hasSeat() const;
  // How frames reach the compositor: "shm-damage", "egl-swap-with-damage" or "egl-swap".
  const char* frameMethod() const;

  class Impl;  // defined in the .cpp, which alone sees Wayland

 private:
  Role role_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
