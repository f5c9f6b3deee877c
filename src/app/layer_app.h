// CLayerApp: --saver and --wallpaper on a Wayland compositor, in the program's own Wayland host:
// a surface on every output (an overlay with the keyboard for the saver, or the compositor's
// full-screen windows where it has no layer shell; the background layer for the wallpaper),
// all drawn in one process and one GL context.
#pragma once
#include <string>

#include "app/layer_surfaces.h"
#include "app/run_mode.h"
#include "platform/wayland/wayland_host.h"

// As a saver copy: no lock, no help text, menu or dialog, the settings read and never written,
// the built-in pictures unpacked into a scratch folder of its own. The saver plays the ambient
// sound only for --sound and ends with status 0 on the user's hand; the wallpaper is silent and
// never ends by input. SIGTERM, SIGINT and SIGHUP end either by the signal (main sets that up).
class CLayerApp {
 public:
  explicit CLayerApp(const RunChoice& choice);
  CLayerApp(const CLayerApp&) = delete;
  CLayerApp& operator=(const CLayerApp&) = delete;

  // Connects to the compositor; false, with the reason in *error, where there is none or it
  // cannot show the role's surfaces (the wallpaper needs layer shell).
  bool Connect(std::string* error);
  // Serves the surfaces until the saver's end; the exit status (1 when the connection failed).
  int Main();

 private:
  const RunChoice m_choice;
  // Declared before the host, which tells it of every surface's end as it goes.
  CLayerSurfaces m_surfaces;
  plat::WaylandHost m_host;
};
