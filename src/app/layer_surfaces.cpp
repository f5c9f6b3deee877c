// CLayerSurfaces: a saver's scene built, sized, drawn and freed as the host's surfaces come,
// change and go.
#include "app/layer_surfaces.h"

#include "platform/wayland/wayland_host.h"

void CLayerSurfaces::SurfaceAdded(int id, int pixelWidth, int pixelHeight, double /*scale*/) {
  auto driver = std::make_unique<CSceneDriver>();
  driver->m_presenter.LeaveShowingToHost();
  // Built whole in any case: a saver's scene needs no temporary folder.
  driver->Build(pixelWidth, pixelHeight, SceneRole::kSaver);
  driver->Resize(pixelWidth, pixelHeight);
  driver->UseDrawableSize(pixelWidth, pixelHeight);
  m_drivers[id] = std::move(driver);
}

void CLayerSurfaces::SurfaceResized(int id, int pixelWidth, int pixelHeight, double /*scale*/) {
  const auto it = m_drivers.find(id);
  if (it == m_drivers.end()) return;
  it->second->Resize(pixelWidth, pixelHeight);
  it->second->UseDrawableSize(pixelWidth, pixelHeight);
}

void CLayerSurfaces::SurfaceRemoved(int id) {
  const auto it = m_drivers.find(id);
  if (it == m_drivers.end()) return;
  it->second->Free();  // the context is still current on the surface
  m_drivers.erase(it);
}

void CLayerSurfaces::FrameWanted(int id, std::int64_t monotonicUs, int bufferAge,
                                 std::vector<plat::WaylandRect>* drawn) {
  const auto it = m_drivers.find(id);
  if (it == m_drivers.end()) return;
  // Stepped as far as the time since the last frame asks: a frame callback comes only when the
  // compositor will show the frame.
  it->second->FrameForHost(monotonicUs, bufferAge);
  for (const plat::GlPresent::Box& b : it->second->m_presenter.ChangedBoxes())
    drawn->push_back({b.x, b.y, b.width, b.height});
}

void CLayerSurfaces::EndWanted() {
  if (m_pHost) m_pHost->RequestStop();
}
