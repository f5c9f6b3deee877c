// The pictures a message box shows beside its text, drawn with a Dc.
#pragma once

namespace plat {

class Dc;

enum class MessageIcon {
  kNone,
  kExclamation,  // a black exclamation mark in a yellow warning triangle
};

// The pictures are square, this many pixels a side.
constexpr int kMessageIconSize = 32;

// Draws the picture with its top-left corner at logical (x, y); nothing for kNone.
void DrawMessageIcon(Dc& dc, int x, int y, MessageIcon icon);

}  // namespace plat
