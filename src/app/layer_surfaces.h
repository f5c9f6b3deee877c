// CLayerSurfaces: the aquarium in the surfaces of the program's own Wayland host, one scene
// driver for each surface the host made on an output.
#pragma once
#include <map>
#include <memory>

#include "app/scene_driver.h"
#include "platform/wayland/wayland_host_client.h"

namespace plat {
class WaylandHost;
}

// Every surface gets a saver's scene of its own, built in the host's one GL context (so each
// driver keeps its own textures there) and drawn at every frame the compositor asks for, as far
// as it changed since the pixels the host's buffer holds (whole where the host does not know
// them); the host shows what the frame changed. Input that ends a saver stops the host; a
// wallpaper's host hears of none.
class CLayerSurfaces : public plat::WaylandHostClient {
 public:
  CLayerSurfaces() = default;
  CLayerSurfaces(const CLayerSurfaces&) = delete;
  CLayerSurfaces& operator=(const CLayerSurfaces&) = delete;
  ~CLayerSurfaces() override = default;

  // The host that EndWanted stops; set before it runs.
  void StopOnEnd(plat::WaylandHost* host) { m_pHost = host; }
  // The surfaces there are now.
  std::size_t Count() const { return m_drivers.size(); }

  void SurfaceAdded(int id, int pixelWidth, int pixelHeight, double scale) override;
  void SurfaceResized(int id, int pixelWidth, int pixelHeight, double scale) override;
  void SurfaceRemoved(int id) override;
  void FrameWanted(int id, std::int64_t monotonicUs, int bufferAge,
                   std::vector<plat::WaylandRect>* drawn) override;
  void EndWanted() override;

 private:
  plat::WaylandHost* m_pHost = nullptr;
  std::map<int, std::unique_ptr<CSceneDriver>> m_drivers;
};
