// plat::ListView: the item list and its painting (heading, then one row per item).
#include "platform/toolkit/list_view.h"

#include "platform/draw2d/dc.h"
#include "platform/toolkit/paint_dc.h"

namespace plat {

// Keeps the rows in items_ and paints from them: a change to the heading, the rows or a selection
// edits the members and calls Invalidate, and OnPaint draws the result later. An index is a
// position in items_, so inserting or deleting shifts the items behind it, and a selection moves
// with its item. An index out of range changes nothing, except in InsertItem, which appends.
void ListView::InsertColumn(const std::string& heading, ColumnAlign align, int width) {
  heading_ = heading;
  align_ = align;
  columnWidth_ = width;
  Invalidate();
}

int ListView::InsertItem(int index, const std::string& text) {
  if (index < 0 || index > GetItemCount()) index = GetItemCount();
  items_.insert(items_.begin() + index, Item{text, false});
  Invalidate();
  return index;
}

bool ListView::DeleteItem(int index) {
  if (!Valid(index)) return false;
  items_.erase(items_.begin() + index);
  Invalidate();
  return true;
}

void ListView::DeleteAllItems() {
  items_.clear();
  Invalidate();
}

std::string ListView::GetItemText(int index) const {
  return Valid(index) ? items_[index].text : "";
}

bool ListView::SetItemSelected(int index, bool selected) {
  if (!Valid(index)) return false;
  items_[index].selected = selected;
  Invalidate();
  return true;
}

bool ListView::IsItemSelected(int index) const { return Valid(index) && items_[index].selected; }

bool ListView::PreCreateWindow(CreateStruct& cs) {
  cs.wndClass.hasBackground = true;
  cs.wndClass.background = sys::kWindow;
  return Window::PreCreateWindow(cs);
}

void ListView::OnPaint() {
  PaintDc dc(*this);
  if (!dc.IsValid()) return;
  const Rect client = ClientRect();
  dc.FillRect(client, sys::kWindow);
  dc.SelectFont(GetFont());
  dc.SetBackgroundMode(BackgroundMode::kTransparent);
  // Read after SelectFont, since the row height follows the selected font: a height of 13 gives
  // rows of 15 and a heading of 17, so the first item starts at y = 17.
  const int row = dc.CurrentFont().Height() + 2;
  const int width = columnWidth_ > 0 ? columnWidth_ : client.Width();
  unsigned align = kTextSingleLine | kTextVCenter | kTextNoPrefix;
  if (align_ == ColumnAlign::kCenter) align |= kTextCenter;
  if (align_ == ColumnAlign::kRight) align |= kTextRight;
  Rect head{0, 0, width, row + 2};
  dc.FillRect(head, sys::kButtonFace);
  dc.SetTextColour(sys::kButtonText);
  dc.DrawText(heading_, &head, align);
  int y = head.bottom;
  for (const Item& item : items_) {
    // A row that starts above the bottom edge is drawn even when it is cut off; later ones are
    // skipped.
    if (y >= client.bottom) break;
    Rect line{0, y, width, y + row};
    if (item.selected) dc.FillRect(line, sys::kHighlight);
    dc.SetTextColour(item.selected ? sys::kHighlightText : sys::kWindowText);
    Rect text = line;
    text.left += 2;
    dc.DrawText(item.text, &text, align);
    y += row;
  }
}

}  // namespace plat
