// The seat's keyboard and pointer, listened to for a saver's end.
#include "platform/wayland/wayland_seat.h"

#include <unistd.h>
#include <wayland-client.h>

#include <cmath>
#include <utility>

namespace plat {

namespace {

// `data` is the `this` handed over with each add_listener call below, so the object must stay at
// one address while its proxies live.
WaylandSeat* SeatOf(void* data) { return static_cast<WaylandSeat*>(data); }

void OnCapabilities(void* data, wl_seat*, uint32_t caps) { SeatOf(data)->Capabilities(caps); }
void OnName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener = {OnCapabilities, OnName};

// The descriptor belongs to the receiver: unless closed here, one would leak with each keymap
// sent. The keys' meaning is not needed, since any press counts.
void OnKeymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); }
void OnKeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void OnKeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void OnKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t state) {
  // Releases are ignored, so letting go of a key held down since before the start ends nothing.
  if (state == WL_KEYBOARD_KEY_STATE_PRESSED) SeatOf(data)->KeyPressed();
}
void OnModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void OnRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener kKeyboardListener = {OnKeymap, OnKeyboardEnter, OnKeyboardLeave,
                                                OnKey,    OnModifiers,     OnRepeatInfo};

void OnPointerEnter(void* data, wl_pointer*, uint32_t, wl_surface* surface, wl_fixed_t x,
                    wl_fixed_t y) {
  // Coordinates are relative to the surface and come as 24.8 fixed point: a raw 2560 is 10.0.
  SeatOf(data)->PointerAt(surface, wl_fixed_to_double(x), wl_fixed_to_double(y));
}
void OnPointerLeave(void*, wl_pointer*, uint32_t, wl_surface*) {}
void OnMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
  // A motion event names no surface; null stands for the one last entered.
  SeatOf(data)->PointerAt(nullptr, wl_fixed_to_double(x), wl_fixed_to_double(y));
}
void OnButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t state) {
  if (state == WL_POINTER_BUTTON_STATE_PRESSED) SeatOf(data)->ButtonPressed();
}
void OnAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void OnFrame(void*, wl_pointer*) {}
void OnAxisSource(void*, wl_pointer*, uint32_t) {}
void OnAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void OnAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
void OnAxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}
// Every event of the version bound has its entry: libwayland calls what it finds there.
const wl_pointer_listener kPointerListener = {
    OnPointerEnter, OnPointerLeave, OnMotion,   OnButton,       OnAxis,
    OnFrame,        OnAxisSource,   OnAxisStop, OnAxisDiscrete, OnAxisValue120};

}  // namespace

// Takes over `seat`, which the destructor gives up. Keyboard and pointer are made later, when the
// capabilities event tells which exist.
WaylandSeat::WaylandSeat(wl_seat* seat, std::function<void()> onEnd)
    : seat_(seat), onEnd_(std::move(onEnd)) {
  wl_seat_add_listener(seat_, &kSeatListener, this);
}

WaylandSeat::~WaylandSeat() {
  Release();
  if (wl_seat_get_version(seat_) >= WL_SEAT_RELEASE_SINCE_VERSION) {
    wl_seat_release(seat_);
  } else {
    wl_seat_destroy(seat_);
  }
}

// wl_keyboard and wl_pointer have release from version 3 of the seat on.
void WaylandSeat::ReleaseKeyboard() {
  if (wl_keyboard_get_version(keyboard_) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
    wl_keyboard_release(keyboard_);
  } else {
    wl_keyboard_destroy(keyboard_);
  }
  // Null lets Capabilities make a new keyboard if one comes back, and keeps Release from freeing
  // this one twice.
  keyboard_ = nullptr;
}

void WaylandSeat::ReleasePointer() {
  if (wl_pointer_get_version(pointer_) >= WL_POINTER_RELEASE_SINCE_VERSION) {
    wl_pointer_release(pointer_);
  } else {
    wl_pointer_destroy(pointer_);
  }
  pointer_ = nullptr;
}

void WaylandSeat::Release() {
  if (keyboard_) ReleaseKeyboard();
  if (pointer_) ReleasePointer();
}

// Each event carries the whole current set, not a change, so it is compared with what is held:
// with both devices held, a set of only the pointer releases the keyboard and leaves the pointer
// alone.
void WaylandSeat::Capabilities(std::uint32_t caps) {
  const bool keyboard = caps & WL_SEAT_CAPABILITY_KEYBOARD;
  const bool pointer = caps & WL_SEAT_CAPABILITY_POINTER;
  if (keyboard && !keyboard_) {
    keyboard_ = wl_seat_get_keyboard(seat_);
    wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
  } else if (!keyboard && keyboard_) {
    ReleaseKeyboard();
  }
  if (pointer && !pointer_) {
    pointer_ = wl_seat_get_pointer(seat_);
    wl_pointer_add_listener(pointer_, &kPointerListener, this);
  } else if (!pointer && pointer_) {
    ReleasePointer();
  }
}

// Calls onEnd_ at most once; later movement returns at the first line.
void WaylandSeat::PointerAt(wl_surface* surface, double x, double y) {
  if (moved_) return;
  if (!pointerSurface_) {
    // The first place the pointer is seen on one of the surfaces: motion is measured from here.
    if (!surface) return;
    pointerSurface_ = surface;
    firstX_ = x;
    firstY_ = y;
    return;
  }
  // Positions on two surfaces have different origins and can't be subtracted, so reaching another
  // surface counts as movement by itself.
  const bool otherSurface = surface && surface != pointerSurface_;
  // Measured from the first position, not the last, so slow drift adds up: from (100, 100) to
  // (103, 104) is 5 units, however many events it took.
  if (otherSurface || std::hypot(x - firstX_, y - firstY_) > kEndDistance) {
    moved_ = true;
    onEnd_();
  }
}

}  // namespace plat
