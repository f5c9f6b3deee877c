// plat::PopupMenu and the window it is tracked in: layout, painting, hover, keys, clicks and
// the nested loop. The pointer may be grabbed by another SDL window while the menu is up, so
// the menu window holds the capture and hit-tests every press in screen coordinates.
#include "platform/toolkit/popup_menu.h"

#include <algorithm>

#include "platform/draw2d/dc.h"
#include "platform/draw2d/edge.h"
#include "platform/draw2d/font.h"
#include "platform/toolkit/app.h"
#include "platform/toolkit/paint_dc.h"
#include "platform/toolkit/screen.h"
#include "platform/toolkit/window.h"

namespace plat {
namespace {

// Lays out, shows and tracks a popup menu. TrackPopupMenu makes a MenuWindow, whose Open has the
// menu measure its items, then creates the window and takes the capture and focus. The app's modal
// loop then feeds it mouse and key messages until Finish records a result and ends the loop.
// boxes_ is filled once, in Open, and is indexed in step with the menu's items, so the item list
// must not change while the window is up.
constexpr int kTextItemHeight = 20;
constexpr int kTextItemPadding = 24;  // left and right of a text item
constexpr int kSeparatorHeight = 8;

class MenuWindow : public Window {
 public:
  MenuWindow(PopupMenu& menu, uint32_t flags) : menu_(menu), flags_(flags) {}

  // The owner's window is the menu's parent where the compositor places the menu (Wayland).
  bool Open(int x, int y, Window* owner) {
    const Size size = menu_.Layout(&boxes_);
    int left = x, top = y;
    const Rect screen = Screen::Bounds();
    // A menu that would cross the edge flips to the other side of the point: on a screen 1024
    // wide, a menu 100 wide asked for at x = 1000 opens at 900. The max stops it at the screen's
    // near edge.
    if (!screen.IsEmpty() && left + size.cx > screen.right)
      left = std::max(screen.left, left - size.cx);
    if (!screen.IsEmpty() && top + size.cy > screen.bottom)
      top = std::max(screen.top, top - size.cy);
    if (!Create("", 0, Rect{left, top, left + size.cx, top + size.cy},
                Screen::IsWayland() ? owner : nullptr, 0, kExStylePopupMenu | kExStyleTopmost))
      return false;
    ShowWindow(ShowCommand::kShowNoActivate);
    // The window already exists when this fails; TrackPopupMenu hides and destroys it whether or
    // not Open succeeded.
    if (!NativeWindow()) return false;
    SetCapture();
    SetFocus();
    return true;
  }

  uint32_t chosen() const { return chosen_; }
  int hot() const { return hot_; }

 protected:
  bool PreCreateWindow(CreateStruct& cs) override {
    cs.wndClass.cursor = CursorKind::kArrow;
    return Window::PreCreateWindow(cs);
  }

  void OnPaint() override {
    PaintDc dc(*this);
    if (!dc.IsValid()) return;
    const Rect client = ClientRect();
    dc.FillRect(client, sys::kMenu);
    PaintFrame(dc, client);
    const auto& items = menu_.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      const PopupMenu::Item& item = items[i];
      const Rect box = boxes_[i];
      const bool selected = static_cast<int>(i) == hot_;
      // Set afresh for each item, because DrawItem gets this same dc and may leave other settings
      // in it.
      dc.SelectFont(&Font::DialogFont());
      dc.SetBackgroundMode(BackgroundMode::kTransparent);
      dc.SetTextColour(selected ? sys::kHighlightText : sys::kMenuText);
      dc.SetBackColour(selected ? sys::kHighlight : sys::kMenu);
      // Each item is clipped to its own box, so an owner's drawing cannot spill over its
      // neighbours; the saved clip is put back after the item.
      const Rect clip = dc.ClipBox();
      dc.IntersectClipRect(box);
      if (item.flags & kMenuOwnerDraw) {
        DrawItemStruct draw;
        draw.dc = &dc;
        draw.item = box;
        draw.itemId = item.id;
        draw.itemData = item.data;
        if (selected) draw.state |= kItemSelected;
        if (item.flags & kMenuDisabled) draw.state |= kItemDisabled;
        menu_.DrawItem(draw);
      } else if (item.flags & kMenuSeparator) {
        // The line takes the two middle rows: a separator 8 high with its top at 2 has the shadow
        // on row 5 and the highlight on row 6.
        const int y = box.top + box.Height() / 2 - 1;
        dc.FillRect(Rect{box.left + 1, y, box.right - 1, y + 1}, sys::kButtonShadow);
        dc.FillRect(Rect{box.left + 1, y + 1, box.right - 1, y + 2}, sys::kButtonHighlight);
      } else {
        if (selected) dc.FillRect(box, sys::kHighlight);
        Rect text = box;
        text.left += kTextItemPadding;
        const unsigned disabled = (item.flags & kMenuDisabled) ? kTextDisabled : 0u;
        dc.DrawText(item.text, &text, kTextSingleLine | kTextVCenter | disabled);
      }
      dc.SetClipRect(clip);
    }
  }

  void OnMouseMove(uint32_t, Point pt) override { SetHot(ItemAt(pt)); }

  void OnLButtonDown(uint32_t, Point pt) override { Press(pt); }
  void OnRButtonDown(uint32_t, Point pt) override { Press(pt); }
  void OnLButtonUp(uint32_t, Point pt) override { Release(pt); }
  void OnRButtonUp(uint32_t, Point pt) override {
    // Without the flag a right release does nothing, though a right press outside still dismisses
    // the menu.
    if (flags_ & kTrackRightButton) Release(pt);
  }

  void OnKeyDown(uint32_t key, uint32_t, uint32_t) override {
    switch (key) {
      case kKeyEscape:
        Finish(0);
        break;
      case kKeyUp:
        Step(-1);
        break;
      case kKeyDown:
        Step(+1);
        break;
      case kKeyReturn:
      case kKeySpace:
        // With no hot item, or a disabled one, the key is ignored and the menu stays open.
        if (Choosable(hot_)) Finish(menu_.Items()[static_cast<std::size_t>(hot_)].id);
        break;
      default:
        break;
    }
  }

  void OnCaptureChanged(Window* newCapture) override {
    // Someone else took the mouse (or the window went away): the menu gives up.
    if (newCapture != this && !finished_) Finish(0);
  }

 private:
  // Two nested edges, the second one pixel further in, take up the kBorder that Layout keeps free
  // around the items.
  static void PaintFrame(Dc& dc, const Rect& r) {
    DrawEdge(dc, r, sys::kButtonLight, sys::kButtonDarkShadow);
    Rect inner = r;
    inner.Inflate(-1, -1);
    DrawEdge(dc, inner, sys::kButtonHighlight, sys::kButtonShadow);
  }

  int ItemAt(Point pt) const {
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
      if (boxes_[i].Contains(pt)) return static_cast<int>(i);
    }
    return -1;
  }

  // Turns down -1, so hot_ and the result of ItemAt can be passed in unchecked.
  bool Choosable(int index) const {
    if (index < 0 || index >= static_cast<int>(menu_.Items().size())) return false;
    return !(menu_.Items()[static_cast<std::size_t>(index)].flags &
             (kMenuSeparator | kMenuDisabled));
  }

  // A separator counts as no item, but a disabled item can become hot. Moves within one item
  // return early and cause no repaint.
  void SetHot(int index) {
    if (index >= 0 && (menu_.Items()[static_cast<std::size_t>(index)].flags & kMenuSeparator))
      index = -1;
    if (index == hot_) return;
    hot_ = index;
    Invalidate(false);
  }

  // Walks from hot_ in the direction of delta, wrapping at the ends, to the next choosable item.
  // Adding n keeps the remainder from going negative: with 4 items, up from 0 gives (0 - 1 + 4) %
  // 4 = 3. With nothing hot it starts at the first or last item. At most n tries are made, so a
  // menu with nothing to choose leaves hot_ alone.
  void Step(int delta) {
    const int n = static_cast<int>(menu_.Items().size());
    if (n == 0) return;
    int i = hot_;
    for (int tries = 0; tries < n; ++tries) {
      i = i < 0 ? (delta > 0 ? 0 : n - 1) : (i + delta + n) % n;
      if (Choosable(i)) {
        SetHot(i);
        return;
      }
    }
  }

  void Press(Point pt) {
    // pt is in our client pixels, whichever window the pointer was over: outside is outside.
    if (!ClientRect().Contains(pt)) Finish(0);
  }

  // Letting go outside the menu, or over its border, a separator or a disabled item, keeps it
  // open; only a press outside dismisses it.
  void Release(Point pt) {
    const int index = ItemAt(pt);
    if (Choosable(index)) Finish(menu_.Items()[static_cast<std::size_t>(index)].id);
  }

  // The first result stands, so a later dismissal cannot overwrite a choice. An id of 0 means that
  // nothing was chosen.
  void Finish(uint32_t id) {
    if (finished_) return;
    finished_ = true;
    chosen_ = id;
    if (App* app = App::Current()) app->EndModalLoop(*this, 0);
  }

  PopupMenu& menu_;
  uint32_t flags_;
  std::vector<Rect> boxes_;
  int hot_ = -1;
  bool finished_ = false;
  uint32_t chosen_ = 0;
};

}  // namespace

PopupMenu::~PopupMenu() { DestroyMenu(); }

bool PopupMenu::CreatePopupMenu() {
  // Calling this on a menu that already has items empties it for refilling.
  items_.clear();
  created_ = true;
  return true;
}

void PopupMenu::DestroyMenu() {
  items_.clear();
  created_ = false;
}

bool PopupMenu::AppendMenu(uint32_t flags, uint32_t id, const std::string& text) {
  if (!created_) return false;
  // kMenuOwnerDraw is masked out, so an item added here is drawn as text or as a separator.
  items_.push_back(Item{flags & ~kMenuOwnerDraw, id, 0, text, Size{}});
  return true;
}

bool PopupMenu::AppendOwnerDrawn(uint32_t id, uintptr_t data, uint32_t flags) {
  if (!created_) return false;
  items_.push_back(Item{flags | kMenuOwnerDraw, id, data, std::string(), Size{}});
  return true;
}

void PopupMenu::MeasureItem(MeasureItemStruct& item) {
  item.itemWidth = 0;
  item.itemHeight = kTextItemHeight;
}

void PopupMenu::DrawItem(const DrawItemStruct&) {}

// The first pass measures the items and finds the widest; the second stacks boxes that all have
// that width. Two items with text 50 wide and 16 high measure 98 by 20 each, so their boxes start
// at y = 2 and 22 and the window is 102 by 44.
Size PopupMenu::Layout(std::vector<Rect>* boxes) {
  int width = 0;
  for (Item& item : items_) {
    if (item.flags & kMenuOwnerDraw) {
      MeasureItemStruct m;
      m.itemId = item.id;
      m.itemData = item.data;
      MeasureItem(m);
      // A negative size from an override is raised to 0, so a box cannot turn inside out.
      item.size = Size{std::max(0, m.itemWidth), std::max(0, m.itemHeight)};
    } else if (item.flags & kMenuSeparator) {
      item.size = Size{0, kSeparatorHeight};
    } else {
      const Size text = Font::DialogFont().Measure(item.text);
      item.size = Size{text.cx + 2 * kTextItemPadding, std::max(kTextItemHeight, text.cy + 4)};
    }
    width = std::max(width, item.size.cx);
  }
  if (boxes) boxes->clear();
  int y = kBorder;
  for (const Item& item : items_) {
    if (boxes) boxes->push_back(Rect{kBorder, y, kBorder + width, y + item.size.cy});
    y += item.size.cy;
  }
  return Size{width + 2 * kBorder, y + kBorder};
}

uint32_t PopupMenu::TrackPopupMenu(uint32_t flags, int x, int y, Window* owner) {
  App* app = App::Current();
  if (!app || !created_ || items_.empty()) return 0;
  Window* oldFocus = Window::GetFocus();
  uint32_t chosen = 0;
  {
    // The inner block ends the window's life before the focus goes back and the command is posted.
    MenuWindow window(*this, flags);
    if (window.Open(x, y, owner)) {
      app->RunModalLoop(window);
      chosen = window.chosen();
    }
    if (Window::GetCapture() == &window) Window::ReleaseCapture();
    window.ShowWindow(ShowCommand::kHide);
    window.DestroyWindow();
  }
  if (oldFocus && oldFocus->IsCreated()) oldFocus->SetFocus();
  // Posted, not sent, so the command reaches the owner through the queue. An item whose id is 0
  // looks the same as a dismissal and posts nothing.
  if (chosen != 0 && owner && owner->IsCreated()) owner->PostMessage(kMsgCommand, chosen, 0);
  return chosen;
}

}  // namespace plat
