// COwnerDrawMenu: the right-click menu's tall owner-drawn items, an icon strip on the left and
// the text beside it; the item under the mouse becomes a framed, tinted block.
#pragma once
#include <string>

#include "platform/draw2d/colour.h"
#include "platform/toolkit/popup_menu.h"

// What the menu's owner attaches to each owner-drawn item; kept alive while the menu shows.
struct MenuItemRecord {
  int nIcon;          // icon resource id shown normally
  int nIconSelected;  // icon resource id shown while the item is selected
  std::string strText;
};

class COwnerDrawMenu : public plat::PopupMenu {
 public:
  static constexpr int kItemWidth = 140;
  static constexpr int kItemHeight = 48;
  static constexpr int kIconStripWidth = 25;
  static constexpr int kIconInset = 3;
  static constexpr int kIconSize = 24;
  static constexpr int kTextIndent = 8;
  static constexpr plat::Colour kIconStripColour = 0xD1D8DB;
  static constexpr plat::Colour kTextAreaColour = 0xF7F8F9;
  static constexpr plat::Colour kSelectedColour = 0xCFB9B1;

  ~COwnerDrawMenu() override;

  void MeasureItem(plat::MeasureItemStruct& item) override;
  void DrawItem(const plat::DrawItemStruct& item) override;
};
