// The mouse cursor: the arrow, the hand, or none at all.
#pragma once

namespace plat {

enum class CursorKind { kNone, kArrow, kHand };

class Cursor {
 public:
  // kNone hides the cursor; the others show it with that shape.
  static void Set(CursorKind kind);
  static CursorKind Current();
  // Frees the shapes (the loop calls this before video shuts down).
  static void FreeAll();
};

}  // namespace plat
