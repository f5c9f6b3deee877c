// COwnerDrawMenu: item size, background, icon and text of each item.
#include "controls/owner_draw_menu.h"

#include "platform/draw2d/bitmap.h"
#include "platform/draw2d/dc.h"
#include "platform/os/resources.h"
#include "res/resource_ids.h"

namespace {

// Draws icon `id` of the program's resources at 24 x 24; nothing when it is missing or
// cannot be read.
void DrawResourceIcon(plat::Dc& dc, int id, int x, int y) {
  // The bitmap is a local that is looked up and decoded again on each draw, so no image is held
  // between paints.
  const plat::ResourceEntry* entry = plat::Resources::Find(res::kIconType, id);
  if (!entry) return;
  plat::Bitmap icon;
  if (!icon.LoadBmp(entry->data, entry->size)) return;
  dc.DrawIcon(x, y, icon, COwnerDrawMenu::kIconSize, COwnerDrawMenu::kIconSize);
}

}  // namespace

COwnerDrawMenu::~COwnerDrawMenu() { DestroyMenu(); }

void COwnerDrawMenu::MeasureItem(plat::MeasureItemStruct& item) {
  item.itemWidth = kItemWidth;
  item.itemHeight = kItemHeight;
}

void COwnerDrawMenu::DrawItem(const plat::DrawItemStruct& item) {
  plat::Dc& dc = *item.dc;
  dc.SetBackgroundMode(plat::BackgroundMode::kTransparent);
  const plat::Rect r = item.item;
  // An item with no record attached stays unpainted. The check must come before the cast below,
  // which takes itemData as the address of a MenuItemRecord.
  if (!item.itemData) return;
  const auto& record = *reinterpret_cast<const MenuItemRecord*>(item.itemData);
  const bool selected = (item.state & plat::kItemSelected) != 0;

  // The outline goes round the whole item first, then the fill is drawn one pixel smaller on each
  // side, so the black frame stays visible around it.
  if (selected) {
    dc.SelectBrush(plat::Brush::Hollow());
    dc.SelectPen(plat::Pen::Solid(plat::Rgb(0, 0, 0)));
    dc.Rectangle(r);
    plat::Rect fill = r;
    fill.Inflate(-1, -1);
    dc.FillRect(fill, kSelectedColour);
  } else {
    dc.FillRect(plat::Rect{r.left, r.top, r.left + kIconStripWidth, r.bottom}, kIconStripColour);
    dc.FillRect(plat::Rect{r.left + kIconStripWidth, r.top, r.right, r.bottom}, kTextAreaColour);
  }

  // Only the inset rectangle's top-left corner is used. For an item at 0,0 the icon is drawn at
  // 3,3, or at 2,2 when selected, and the text starts at 25 + 8 = 33.
  plat::Rect icon{r.left, r.top, r.left + kIconStripWidth, r.bottom};
  icon.Inflate(-kIconInset, -kIconInset);
  int iconId = record.nIcon;
  if (selected) {
    iconId = record.nIconSelected;
    icon.Offset(-1, -1);
  }
  DrawResourceIcon(dc, iconId, icon.left, icon.top);

  plat::Rect text{r.left + kIconStripWidth + kTextIndent, r.top, r.right, r.bottom};
  dc.DrawText(record.strText, &text, plat::kTextSingleLine | plat::kTextVCenter);
}
