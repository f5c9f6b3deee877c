// One output's surface: made, sized, paced by frame callbacks, and removed.
#include "platform/wayland/wayland_output.h"

#include <wayland-client.h>

#include "platform/os/monotonic_clock.h"
#include "platform/wayland/wayland_drawable.h"
#include "platform/wayland/wayland_egl.h"
#include "platform/wayland/wayland_egl_window.h"
#include "platform/wayland/wayland_globals.h"
#include "platform/wayland/wayland_host_client.h"
#include "platform/wayland/wayland_shm_target.h"
#include "viewporter-client-protocol.h"
#include "wlr-output-power-management-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"
// The layer-shell header names an argument `namespace`, which C++ reserves.
#define namespace layer_namespace
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace

namespace plat {

namespace {

WaylandOutput* OutputOf(void* data) { return static_cast<WaylandOutput*>(data); }

void OnGeometry(void* data, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                const char*, int32_t transform) {
  OutputOf(data)->Geometry(transform);
}
void OnMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
  OutputOf(data)->Mode(flags, width, height);
}
void OnDone(void* data, wl_output*) { OutputOf(data)->Done(); }
void OnScale(void* data, wl_output*, int32_t scale) { OutputOf(data)->Scale(scale); }
void OnName(void*, wl_output*, const char*) {}
void OnDescription(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener = {OnGeometry, OnMode, OnDone,
                                            OnScale,    OnName, OnDescription};

void OnPowerMode(void* data, zwlr_output_power_v1*, uint32_t mode) {
  OutputOf(data)->Powered(mode != ZWLR_OUTPUT_POWER_V1_MODE_OFF);
}
void OnPowerFailed(void* data, zwlr_output_power_v1*) { OutputOf(data)->PowerFailed(); }
const zwlr_output_power_v1_listener kPowerListener = {OnPowerMode, OnPowerFailed};

void OnLayerConfigure(void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t width,
                      uint32_t height) {
  OutputOf(data)->Configure(serial, static_cast<int32_t>(width), static_cast<int32_t>(height));
}
void OnLayerClosed(void* data, zwlr_layer_surface_v1*) { OutputOf(data)->Closed(); }
const zwlr_layer_surface_v1_listener kLayerListener = {OnLayerConfigure, OnLayerClosed};

void OnXdgConfigure(void* data, xdg_surface*, uint32_t serial) {
  OutputOf(data)->Configure(serial, -1, -1);
}
const xdg_surface_listener kXdgSurfaceListener = {OnXdgConfigure};
void OnToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
  OutputOf(data)->ToplevelSize(width, height);
}
void OnToplevelClose(void* data, xdg_toplevel*) { OutputOf(data)->Closed(); }
void OnConfigureBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void OnWmCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener kToplevelListener = {OnToplevelConfigure, OnToplevelClose,
                                                 OnConfigureBounds, OnWmCapabilities};

void OnFrameDone(void* data, wl_callback*, uint32_t) {
  // The callback's timestamp is not used: some compositors send 0, and the scene's time comes
  // from the monotonic clock.
  OutputOf(data)->FrameDone();
}
const wl_callback_listener kFrameListener = {OnFrameDone};

}  // namespace

WaylandOutput::WaylandOutput(std::uint32_t registryName, wl_output* output, WaylandGlobals& globals)
    : registryName_(registryName), output_(output), globals_(globals) {
  wl_output_add_listener(output_, &kOutputListener, this);
  FollowPower();
  // Before version 2 there is no done: what the output tells comes at once after the bind.
  if (wl_output_get_version(output_) < WL_OUTPUT_DONE_SINCE_VERSION) Done();
}

WaylandOutput::~WaylandOutput() {
  RemoveSurface();
  if (power_) zwlr_output_power_v1_destroy(power_);
  if (wl_output_get_version(output_) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
    wl_output_release(output_);
  } else {
    wl_output_destroy(output_);
  }
}

void WaylandOutput::FollowPower() {
  if (power_ || !globals_.powerManager) return;
  power_ = zwlr_output_power_manager_v1_get_output_power(globals_.powerManager, output_);
  zwlr_output_power_v1_add_listener(power_, &kPowerListener, this);
}

bool WaylandOutput::shown() const { return powered_ && !(covered_ && globals_.wallpaper); }

bool WaylandOutput::WantsFrame() const { return drawable_ && frameDue_ && shown(); }

void WaylandOutput::Geometry(std::int32_t transform) { transform_ = transform; }

void WaylandOutput::Mode(std::uint32_t flags, std::int32_t width, std::int32_t height) {
  if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
  modeWidth_ = width;
  modeHeight_ = height;
}

void WaylandOutput::Done() {
  scale_ = pendingScale_;
  if (!announced_) {
    announced_ = true;
    Start();
  } else if (drawable_) {
    Size(width_, height_);  // a new scale or mode for the surface already there
  }
}

void WaylandOutput::Powered(bool on) {
  const bool wasShown = shown();
  powered_ = on;
  // A surface shown again draws at once unless the compositor still owes it a callback.
  if (!wasShown && shown() && !frame_) frameDue_ = true;
}

void WaylandOutput::PowerFailed() {
  // Its power can no longer be followed: take it as on, so that nothing stays hidden for ever.
  zwlr_output_power_v1_destroy(power_);
  power_ = nullptr;
  Powered(true);
}

void WaylandOutput::SetCovered(bool covered) {
  const bool wasShown = shown();
  covered_ = covered;
  if (!wasShown && shown() && !frame_) frameDue_ = true;
}

void WaylandOutput::Start() {
  if (announced_ && globals_.started) MakeSurface();
}

void WaylandOutput::MakeSurface() {
  if (surface_) return;
  surface_ = wl_compositor_create_surface(globals_.compositor);
  if (globals_.viewporter) viewport_ = wp_viewporter_get_viewport(globals_.viewporter, surface_);
  if (globals_.wallpaper) {
    // An empty input region: pointer and touch pass through to the desktop.
    wl_region* none = wl_compositor_create_region(globals_.compositor);
    wl_surface_set_input_region(surface_, none);
    wl_region_destroy(none);
  }
  if (globals_.layerShell) {
    layer_ = zwlr_layer_shell_v1_get_layer_surface(globals_.layerShell, surface_, output_,
                                                   globals_.wallpaper
                                                       ? ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND
                                                       : ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY,
                                                   globals_.appId);
    zwlr_layer_surface_v1_add_listener(layer_, &kLayerListener, this);
    zwlr_layer_surface_v1_set_anchor(
        layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                    ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_size(layer_, 0, 0);  // the whole output
    // -1: over the panels' exclusive zones too, and moving nothing aside.
    zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        layer_, globals_.wallpaper ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE
                                   : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
  } else {
    xdgSurface_ = xdg_wm_base_get_xdg_surface(globals_.wmBase, surface_);
    xdg_surface_add_listener(xdgSurface_, &kXdgSurfaceListener, this);
    toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
    xdg_toplevel_add_listener(toplevel_, &kToplevelListener, this);
    xdg_toplevel_set_app_id(toplevel_, globals_.appId);
    xdg_toplevel_set_title(toplevel_, globals_.appId);
    xdg_toplevel_set_fullscreen(toplevel_, output_);
  }
  // The first commit has no buffer: the compositor answers it with the first configure.
  wl_surface_commit(surface_);
}

void WaylandOutput::RemoveSurface() {
  if (!surface_) return;
  if (drawable_) {
    drawable_->MakeCurrent();
    globals_.client->SurfaceRemoved(id_);
    drawable_.reset();  // with the context still current
  }
  if (frame_) wl_callback_destroy(frame_);
  frame_ = nullptr;
  if (layer_) zwlr_layer_surface_v1_destroy(layer_);
  layer_ = nullptr;
  if (toplevel_) xdg_toplevel_destroy(toplevel_);
  toplevel_ = nullptr;
  if (xdgSurface_) xdg_surface_destroy(xdgSurface_);
  xdgSurface_ = nullptr;
  if (viewport_) wp_viewport_destroy(viewport_);
  viewport_ = nullptr;
  wl_surface_destroy(surface_);
  surface_ = nullptr;
  frameDue_ = false;
}

void WaylandOutput::ToplevelSize(std::int32_t width, std::int32_t height) {
  toplevelWidth_ = width;
  toplevelHeight_ = height;
}

void WaylandOutput::Configure(std::uint32_t serial, std::int32_t width, std::int32_t height) {
  if (layer_) {
    zwlr_layer_surface_v1_ack_configure(layer_, serial);
  } else if (xdgSurface_) {
    xdg_surface_ack_configure(xdgSurface_, serial);
    width = toplevelWidth_;
    height = toplevelHeight_;
  }
  // No size given (a window's compositor leaves it to the client): the output's, in units.
  const bool rotated = transform_ & 1;
  if (width <= 0) width = (rotated ? modeHeight_ : modeWidth_) / scale_;
  if (height <= 0) height = (rotated ? modeWidth_ : modeHeight_) / scale_;
  if (width <= 0 || height <= 0) width = 640, height = 480;  // no mode told: anything will do
  Size(width, height);
}

void WaylandOutput::Size(int width, int height) {
  const int oldWidth = pixelWidth_, oldHeight = pixelHeight_;
  const int oldUnits = width_;
  width_ = width;
  height_ = height;
  const bool rotated = transform_ & 1;
  const int modeWidth = rotated ? modeHeight_ : modeWidth_;
  const int modeHeight = rotated ? modeWidth_ : modeHeight_;
  // A surface over the whole output of a fractionally scaled output (whose scale event says
  // the next whole number) is sharpest drawn at the output's own pixels, which viewporter maps
  // onto the surface's units exactly.
  if (viewport_ && modeWidth > 0 && width * scale_ >= modeWidth && height * scale_ >= modeHeight) {
    pixelWidth_ = modeWidth;
    pixelHeight_ = modeHeight;
  } else {
    pixelWidth_ = width * scale_;
    pixelHeight_ = height * scale_;
  }
  const bool first = !drawable_;
  if (first) {
    if (globals_.shmFrames) {
      drawable_ = WaylandShmTarget::Create(*globals_.egl, surface_, globals_.shm, pixelWidth_,
                                           pixelHeight_);
    } else {
      drawable_ = WaylandEglWindow::Create(*globals_.egl, surface_, pixelWidth_, pixelHeight_);
    }
    if (!drawable_) return;
    id_ = globals_.nextSurfaceId++;
  } else if (pixelWidth_ == oldWidth && pixelHeight_ == oldHeight && width_ == oldUnits) {
    return;  // the same configure again
  } else if (!drawable_->Resize(pixelWidth_, pixelHeight_)) {
    return;
  }
  sizeChanged_ = true;  // the scale and the regions go with the next frame's commit
  frameDue_ = frameDue_ || !frame_;
  drawable_->MakeCurrent();
  const double scale = static_cast<double>(pixelWidth_) / width_;
  if (first) {
    globals_.client->SurfaceAdded(id_, pixelWidth_, pixelHeight_, scale);
  } else {
    globals_.client->SurfaceResized(id_, pixelWidth_, pixelHeight_, scale);
  }
}

void WaylandOutput::Closed() {
  if (toplevel_) {
    // The compositor asks a saver's window to close: the user wants it gone.
    if (globals_.onEnd) globals_.onEnd();
    return;
  }
  // A layer surface the compositor took away (its output going, or the compositor's own
  // reasons): gone until the output is announced again.
  RemoveSurface();
}

void WaylandOutput::FrameDone() {
  wl_callback_destroy(frame_);
  frame_ = nullptr;
  frameDue_ = true;
}

bool WaylandOutput::Draw() {
  if (!drawable_->MakeCurrent()) return false;
  if (sizeChanged_) {
    sizeChanged_ = false;
    if (viewport_) {
      wl_surface_set_buffer_scale(surface_, 1);
      wp_viewport_set_destination(viewport_, width_, height_);
    } else {
      wl_surface_set_buffer_scale(surface_, scale_);
    }
    wl_region* opaque = wl_compositor_create_region(globals_.compositor);
    wl_region_add(opaque, 0, 0, width_, height_);
    wl_surface_set_opaque_region(surface_, opaque);
    wl_region_destroy(opaque);
  }
  // Asked before the frame is shown, whose commit carries it.
  frame_ = wl_surface_frame(surface_);
  wl_callback_add_listener(frame_, &kFrameListener, this);
  frameDue_ = false;
  const int age = drawable_->BufferAge();
  drawn_.clear();
  globals_.client->FrameWanted(id_, MonotonicUs(), age, &drawn_);
  return drawable_->Show(drawn_);
}

}  // namespace plat
