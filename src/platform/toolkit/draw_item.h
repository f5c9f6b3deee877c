// The records an owner-drawn item is measured and painted with: a button or a menu item.
#pragma once
#include <cstdint>

#include "platform/draw2d/rect.h"

namespace plat {

class Dc;
class Window;

// Item state bits of DrawItemStruct.
enum ItemState : uint32_t {
  kItemSelected = 1u << 0,  // pressed button, or the menu item under the mouse
  kItemDisabled = 1u << 1,
  kItemFocus = 1u << 2,
  kItemChecked = 1u << 3,
};

struct DrawItemStruct {
  Dc* dc = nullptr;  // draws in the item's coordinates
  Rect item;         // the item's box in dc's coordinates
  uint32_t state = 0;
  uint32_t itemId = 0;        // control id or menu command
  uintptr_t itemData = 0;     // what the owner attached to a menu item; 0 for none
  Window* control = nullptr;  // the control being drawn; null for a menu item
};

struct MeasureItemStruct {
  uint32_t itemId = 0;
  uintptr_t itemData = 0;
  int itemWidth = 0;  // pixels, set by MeasureItem
  int itemHeight = 0;
};

}  // namespace plat
