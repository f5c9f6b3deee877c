// A pointer for tests under a wlroots compositor, through its virtual pointer protocol:
//   pointer_client hold                       keeps a pointer device in the seat until killed
//   pointer_client move X Y WIDTH HEIGHT      puts the pointer at (X, Y) of the outputs' layout
//   pointer_client click X Y WIDTH HEIGHT left|right   moves there, then presses and releases
// WIDTH x HEIGHT is the whole layout, whose top left is (0, 0). Each command's events reach
// the compositor before the client ends; its exit status says whether they could be sent.
#include <linux/input-event-codes.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

zwlr_virtual_pointer_manager_v1* manager = nullptr;
wl_seat* seat = nullptr;

void Global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat) {
    seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  }
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry = {Global, GlobalRemove};

uint32_t NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

bool Number(const char* text, uint32_t* out) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 10);
  if (!*text || *end || value > 1u << 20) return false;
  *out = static_cast<uint32_t>(value);
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: pointer_client hold | move X Y WIDTH HEIGHT | "
               "click X Y WIDTH HEIGHT left|right\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string verb = argv[1];
  uint32_t x = 0, y = 0, width = 0, height = 0, button = 0;
  if (verb == "move" || verb == "click") {
    if (argc != (verb == "move" ? 6 : 7) || !Number(argv[2], &x) || !Number(argv[3], &y) ||
        !Number(argv[4], &width) || !Number(argv[5], &height) || width == 0 || height == 0)
      return Usage();
    if (verb == "click") {
      const std::string name = argv[6];
      if (name == "left") {
        button = BTN_LEFT;
      } else if (name == "right") {
        button = BTN_RIGHT;
      } else {
        return Usage();
      }
    }
  } else if (verb != "hold" || argc != 2) {
    return Usage();
  }

  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "no Wayland display\n");
    return 1;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, nullptr);
  wl_display_roundtrip(display);
  if (!manager) {
    std::fprintf(stderr, "the compositor offers no %s\n",
                 zwlr_virtual_pointer_manager_v1_interface.name);
    return 1;
  }
  zwlr_virtual_pointer_v1* pointer =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
  if (verb == "hold") {
    while (wl_display_dispatch(display) != -1) {
    }
    return 1;  // the compositor went away
  }
  zwlr_virtual_pointer_v1_motion_absolute(pointer, NowMs(), x, y, width, height);
  zwlr_virtual_pointer_v1_frame(pointer);
  if (button != 0) {
    zwlr_virtual_pointer_v1_button(pointer, NowMs(), button, WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(pointer);
    zwlr_virtual_pointer_v1_button(pointer, NowMs(), button, WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer);
  }
  // The round trip returns once the compositor has handled every request before it.
  const bool sent = wl_display_roundtrip(display) != -1;
  zwlr_virtual_pointer_v1_destroy(pointer);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return sent ? 0 : 1;
}
