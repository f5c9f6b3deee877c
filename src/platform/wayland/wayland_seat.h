// plat::WaylandSeat: a saver's end by input on a Wayland seat: a key pressed, a button
// clicked, or the pointer moved more than kEndDistance from where it first was. Keys already
// down when a surface gets the keyboard do not count.
#pragma once
#include <cstdint>
#include <functional>

struct wl_seat;
struct wl_keyboard;
struct wl_pointer;
struct wl_surface;

namespace plat {

class WaylandSeat {
 public:
  // In surface units; the pointer crossing onto another of the program's surfaces moved too.
  static constexpr double kEndDistance = 10;
  static constexpr std::uint32_t kMostVersion = 5;

  // Takes over a bound seat (and destroys it); `onEnd` is called for every input that ends.
  WaylandSeat(wl_seat* seat, std::function<void()> onEnd);
  ~WaylandSeat();
  WaylandSeat(const WaylandSeat&) = delete;
  WaylandSeat& operator=(const WaylandSeat&) = delete;

  // The listeners' entry points.
  void Capabilities(std::uint32_t caps);
  void KeyPressed() { onEnd_(); }
  void ButtonPressed() { onEnd_(); }
  void PointerAt(wl_surface* surface, double x, double y);

 private:
  void ReleaseKeyboard();
  void ReleasePointer();
  void Release();

  wl_seat* seat_;
  std::function<void()> onEnd_;
  wl_keyboard* keyboard_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  wl_surface* pointerSurface_ = nullptr;  // where the pointer first was, and where on it
  double firstX_ = 0, firstY_ = 0;
  bool moved_ = false;
};

}  // namespace plat
