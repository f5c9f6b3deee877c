// plat::PopupMenu: a popup menu of text or owner-drawn items, tracked in its own borderless
// window in a nested loop. The chosen item's command is posted to the owner window after the
// menu has closed; a dismissed menu sends nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw2d/rect.h"
#include "platform/toolkit/draw_item.h"

namespace plat {

class Window;

enum MenuItemFlags : uint32_t {
  kMenuString = 0,
  kMenuOwnerDraw = 1u << 0,  // MeasureItem and DrawItem of the menu object size and paint it
  kMenuSeparator = 1u << 1,
  kMenuDisabled = 1u << 2,
};

enum TrackFlags : uint32_t {
  kTrackLeftAlign = 0,          // the point is the menu's top-left corner
  kTrackRightButton = 1u << 0,  // releasing the right button over an item chooses it too
};

class PopupMenu {
 public:
  // Pixels of the border around the items.
  static constexpr int kBorder = 2;

  struct Item {
    uint32_t flags;
    uint32_t id;
    uintptr_t data;  // owner-drawn: what the owner attached
    std::string text;
    Size size;  // measured when the menu is tracked
  };

  PopupMenu() = default;
  virtual ~PopupMenu();
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  bool CreatePopupMenu();
  void DestroyMenu();
  bool IsCreated() const { return created_; }
  bool AppendMenu(uint32_t flags, uint32_t id, const std::string& text);
  // An owner-drawn item carrying `data` (which must stay alive while the menu is shown).
  bool AppendOwnerDrawn(uint32_t id, uintptr_t data, uint32_t flags = 0);
  const std::vector<Item>& Items() const { return items_; }

  // Shows the menu at the screen point (moved back inside the screen where it would leave
  // it) and tracks it until an item is chosen (click, or Return on the item under the
  // mouse) or the menu is dismissed (Escape, a click outside). Windows keep their timers
  // meanwhile. Returns the chosen command, which has been posted to `owner`; 0 when none.
  uint32_t TrackPopupMenu(uint32_t flags, int x, int y, Window* owner);

  // Sizes every item (owner-drawn ones through MeasureItem) and returns the items' boxes in
  // the menu window's client pixels, and the window's size.
  Size Layout(std::vector<Rect>* boxes);

  // Owner-drawn items: the defaults size a text item and draw nothing.
  virtual void MeasureItem(MeasureItemStruct& item);
  virtual void DrawItem(const DrawItemStruct& item);

 private:
  std::vector<Item> items_;
  bool created_ = false;
};

}  // namespace plat
