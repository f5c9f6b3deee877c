// Cursor shapes through SDL: a hidden cursor must be hidden with SDL_ShowCursor, because
// SDL_SetCursor(NULL) only redraws the current shape.
#include "platform/toolkit/cursor.h"

#include <SDL.h>

namespace plat {
namespace {

// Creates each SDL cursor shape on first use, keeps it until FreeAll, and compares each request
// with g_current so that asking again for the current kind changes nothing.
SDL_Cursor* g_arrow = nullptr;
SDL_Cursor* g_hand = nullptr;
CursorKind g_current = CursorKind::kArrow;

SDL_Cursor* Shape(CursorKind kind) {
  SDL_Cursor** slot = kind == CursorKind::kHand ? &g_hand : &g_arrow;
  if (!*slot) {
    *slot = SDL_CreateSystemCursor(kind == CursorKind::kHand ? SDL_SYSTEM_CURSOR_HAND
                                                             : SDL_SYSTEM_CURSOR_ARROW);
  }
  return *slot;
}

}  // namespace

void Cursor::Set(CursorKind kind) {
  // Returning before g_current is updated matters: a kind asked for without video is not recorded,
  // so the same request still takes effect once video is up.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (kind == CursorKind::kNone) {
    if (g_current != CursorKind::kNone) SDL_ShowCursor(SDL_DISABLE);
  } else {
    if (kind != g_current) {
      if (SDL_Cursor* shape = Shape(kind)) SDL_SetCursor(shape);
    }
    // Leaving kNone needs this as well as the shape, since SDL tracks visibility separately.
    if (g_current == CursorKind::kNone) SDL_ShowCursor(SDL_ENABLE);
  }
  g_current = kind;
}

CursorKind Cursor::Current() { return g_current; }

void Cursor::FreeAll() {
  if (g_arrow) SDL_FreeCursor(g_arrow);
  if (g_hand) SDL_FreeCursor(g_hand);
  g_arrow = g_hand = nullptr;
  g_current = CursorKind::kArrow;
}

}  // namespace plat
