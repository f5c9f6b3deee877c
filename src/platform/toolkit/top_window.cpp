// TopWindow: its SDL window with the icon, and the layout of its pane.
#include "platform/toolkit/top_window.h"

#include <SDL.h>

#include "platform/draw2d/icon_file.h"
#include "platform/os/resources.h"
#include "platform/toolkit/screen.h"
#include "platform/toolkit/wm_state.h"

namespace plat {

bool TopWindow::LoadWindow(int resourceId, const std::string& title, uint32_t style,
                           Window* parent) {
  resourceId_ = resourceId;
  return Create(title, style & ~kStyleVisible, Rect{}, parent, 0);
}

void TopWindow::SetPlacement(WindowMode mode, const Rect& rect) {
  mode_ = mode;
  placement_ = rect;
}

bool TopWindow::PreCreateWindow(CreateStruct& cs) {
  // A zero-size desktop-fullscreen window is 1 x 1 without a window manager, so the window
  // asks for the display's explicit size.
  if (cs.rect.IsEmpty()) cs.rect = placement_.IsEmpty() ? Screen::Bounds() : placement_;
  return Window::PreCreateWindow(cs);
}

SDL_Window* TopWindow::CreateNativeWindow(bool openGl) {
  // A full-screen window is borderless whatever its styles say: its edges would lie outside the
  // display.
  uint32_t flags = SDL_WINDOW_HIDDEN;
  flags |= IsWindowed() ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_BORDERLESS;
  if (openGl) flags |= SDL_WINDOW_OPENGL;
  // Wayland has no property to set beforehand: the xdg-shell full-screen state is asked for
  // by SDL's own flag, on the output that holds the frame's rectangle. The compositor then
  // gives the frame that output's size, above its panels; no display mode changes.
  if (!IsWindowed() && Screen::IsWayland()) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const Rect r = WindowRect();
  SDL_Window* window =
      SDL_CreateWindow(Text().c_str(), r.left, r.top, r.Width() > 0 ? r.Width() : 1,
                       r.Height() > 0 ? r.Height() : 1, flags);
  // Under a window manager only the full-screen state keeps its panels off the window; the
  // window manager gives it the monitor the window lies on. The property is all the window
  // manager needs; SDL's own full-screen flag would also hand the window's size, position and
  // the display mode to SDL, which the layer's geometry cannot follow, and behaves differently
  // again without a window manager.
  if (!IsWindowed()) AskForFullScreenState(window);
  // The largest picture: the window manager scales it down for its task bar and switcher.
  Bitmap icon;
  const ResourceEntry* entry = Resources::Find("ICON", resourceId_);
  if (window && entry && LoadIconPicture(entry->data, entry->size, 0, &icon))
    SDL_SetWindowIcon(window, icon.Surface());
  return window;
}

void TopWindow::RecalcLayout() {
  if (Window* pane = ChildById(kIdPaneFirst)) pane->MoveWindow(ClientRect());
}

void TopWindow::OnSize(uint32_t type, int cx, int cy) {
  Window::OnSize(type, cx, cy);
  RecalcLayout();
}

}  // namespace plat
