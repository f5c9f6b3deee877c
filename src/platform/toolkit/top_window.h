// plat::TopWindow: a window with no parent, borderless over the whole screen (or one display
// of several) or an ordinary window, whose SDL window can carry the GL drawable of its pane and
// shows the program's icon, and which sizes that pane to its client area.
#pragma once
#include <string>

#include "platform/toolkit/window.h"

namespace plat {

// The control id of the child that fills a top window's client area.
constexpr int kIdPaneFirst = 0xE900;

// How a top window shows: borderless over a whole display, asking the window manager for the
// full-screen state; or as an ordinary window with a title bar and edges, which the user moves
// and resizes.
enum class WindowMode { kFullScreen, kWindowed };

class TopWindow : public Window {
 public:
  // Creates the window (no parent) over the whole home display (Screen::Bounds), or where
  // SetPlacement said. Its SDL window shows the largest picture of the icon resource
  // `resourceId` ("ICON" type) as its icon.
  bool LoadWindow(int resourceId, const std::string& title, uint32_t style,
                  Window* parent = nullptr);
  // Before LoadWindow: the window's mode and its rectangle in screen pixels (the client area of
  // an ordinary window); an empty rectangle keeps the home display's bounds.
  void SetPlacement(WindowMode mode, const Rect& rect);
  bool IsWindowed() const { return mode_ == WindowMode::kWindowed; }
  // Gives the pane the whole client area.
  void RecalcLayout();

 protected:
  bool PreCreateWindow(CreateStruct& cs) override;
  SDL_Window* CreateNativeWindow(bool openGl) override;
  void OnSize(uint32_t type, int cx, int cy) override;

 private:
  int resourceId_ = 0;
  WindowMode mode_ = WindowMode::kFullScreen;
  Rect placement_;
};

}  // namespace plat
