// plat::WaylandToplevels: which outputs a full-screen window of another client covers, as the
// compositor's foreign-toplevel list tells it, so that a wallpaper under one is not drawn.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;
struct wl_output;

namespace plat {

class WaylandToplevels {
 public:
  static constexpr std::uint32_t kMostVersion = 3;

  // Takes over a bound manager; `onChange` is called after every batch of changes that may
  // have covered or uncovered an output.
  WaylandToplevels(zwlr_foreign_toplevel_manager_v1* manager, std::function<void()> onChange);
  ~WaylandToplevels();
  WaylandToplevels(const WaylandToplevels&) = delete;
  WaylandToplevels& operator=(const WaylandToplevels&) = delete;

  bool Covers(const wl_output* output) const;
  // An output that went away: no window is on it any more.
  void ForgetOutput(const wl_output* output);

  // The listeners' entry points. A window's state and outputs take effect with its done.
  struct Window {
    WaylandToplevels* list = nullptr;
    zwlr_foreign_toplevel_handle_v1* handle = nullptr;
    bool fullscreen = false, pendingFullscreen = false;
    std::vector<const wl_output*> outputs, pendingOutputs;
  };
  void Added(zwlr_foreign_toplevel_handle_v1* handle);
  void Done(Window* window);
  void Closed(Window* window);
  void Finished();

 private:
  zwlr_foreign_toplevel_manager_v1* manager_;
  std::function<void()> onChange_;
  std::vector<std::unique_ptr<Window>> windows_;
};

}  // namespace plat
