// DrawMessageIcon: the warning triangle as crisp pixel rows, like the box's other 3D-look parts.
#include "platform/toolkit/message_icon.h"

#include "platform/draw2d/colour.h"
#include "platform/draw2d/dc.h"

namespace plat {
namespace {

constexpr Colour kInk = Rgb(0, 0, 0);
constexpr Colour kWarningYellow = Rgb(255, 255, 0);

// Rows 1 to 30 of the picture: the triangle widens by one pixel a side every second row from
// a two-pixel apex to a base that spans columns 1 to 30.
constexpr int kApexRow = 1;
constexpr int kBaseRow = 30;

void DrawExclamation(Dc& dc, int x, int y) {
  for (int row = kApexRow; row <= kBaseRow; ++row) {
    const int left = 15 - (row - kApexRow) / 2;
    const int right = 16 + (row - kApexRow) / 2;
    const bool edge = row <= kApexRow + 1 || row == kBaseRow;
    dc.FillRect(Rect{x + left, y + row, x + right + 1, y + row + 1}, edge ? kInk : kWarningYellow);
    dc.SetPixel(x + left, y + row, kInk);
    dc.SetPixel(x + right, y + row, kInk);
  }
  // The mark: a bar that narrows toward its foot, and the dot below it.
  dc.FillRect(Rect{x + 14, y + 10, x + 18, y + 18}, kInk);
  dc.FillRect(Rect{x + 15, y + 18, x + 17, y + 22}, kInk);
  dc.FillRect(Rect{x + 14, y + 24, x + 18, y + 27}, kInk);
}

}  // namespace

void DrawMessageIcon(Dc& dc, int x, int y, MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kNone:
      break;
    case MessageIcon::kExclamation:
      DrawExclamation(dc, x, y);
      break;
  }
}

}  // namespace plat
