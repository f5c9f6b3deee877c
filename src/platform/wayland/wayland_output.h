// plat::WaylandOutput: one wl_output and the surface that covers it: a layer surface, or a
// full-screen xdg_toplevel where there is no layer shell. It knows the output's size, scale and
// power, whether a full-screen window covers it, and whether the compositor wants a frame.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/wayland/wayland_host_client.h"

struct wl_output;
struct wl_surface;
struct wl_callback;
struct wp_viewport;
struct xdg_surface;
struct xdg_toplevel;
struct zwlr_layer_surface_v1;
struct zwlr_output_power_v1;

namespace plat {

struct WaylandGlobals;
class WaylandDrawable;

class WaylandOutput {
 public:
  static constexpr std::uint32_t kMostVersion = 3;

  // Takes over the bound output `registryName` names.
  WaylandOutput(std::uint32_t registryName, wl_output* output, WaylandGlobals& globals);
  // Removes the surface (the host's user hears of it first).
  ~WaylandOutput();
  WaylandOutput(const WaylandOutput&) = delete;
  WaylandOutput& operator=(const WaylandOutput&) = delete;

  std::uint32_t registryName() const { return registryName_; }
  const wl_output* output() const { return output_; }
  bool hasSurface() const { return surface_ != nullptr; }
  int surfaceId() const { return id_; }
  // Not shown: the output is powered off, or a full-screen window covers a wallpaper.
  bool shown() const;
  // Drawing is due: the surface is configured and shown, and the compositor asked for a frame
  // (or none was drawn yet).
  bool WantsFrame() const;
  // Draws a frame through the host's user and shows it; false when EGL failed.
  bool Draw();
  void SetCovered(bool covered);
  // Makes the surface once the host runs and the output has told its mode and scale.
  void Start();
  // Starts following the output's power, once the compositor offers it.
  void FollowPower();

  // The listeners' entry points.
  void Geometry(std::int32_t transform);
  void Mode(std::uint32_t flags, std::int32_t width, std::int32_t height);
  void Scale(std::int32_t scale) { pendingScale_ = scale > 0 ? scale : 1; }
  void Done();
  void Powered(bool on);
  void PowerFailed();
  void ToplevelSize(std::int32_t width, std::int32_t height);
  void Configure(std::uint32_t serial, std::int32_t width, std::int32_t height);
  void Closed();
  void FrameDone();

 private:
  void MakeSurface();
  void RemoveSurface();
  // The buffer's pixels for a surface of width x height units, and the scale between them.
  void Size(int width, int height);

  std::uint32_t registryName_;
  wl_output* output_;
  WaylandGlobals& globals_;
  zwlr_output_power_v1* power_ = nullptr;

  int transform_ = 0, modeWidth_ = 0, modeHeight_ = 0, pendingScale_ = 1, scale_ = 1;
  bool announced_ = false;  // its first done came
  bool powered_ = true, covered_ = false;

  wl_surface* surface_ = nullptr;
  wp_viewport* viewport_ = nullptr;
  zwlr_layer_surface_v1* layer_ = nullptr;
  xdg_surface* xdgSurface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  std::unique_ptr<WaylandDrawable> drawable_;
  std::vector<WaylandRect> drawn_;  // what the last frame changed
  wl_callback* frame_ = nullptr;    // the frame callback asked for and not yet done
  int id_ = 0;
  int width_ = 0, height_ = 0;  // in surface units, as configured
  int toplevelWidth_ = 0, toplevelHeight_ = 0;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  bool frameDue_ = false;
  bool sizeChanged_ = false;
};

}  // namespace plat
