// plat::FrameWindow: the main frame, a borderless window covering the whole screen whose SDL
// window can carry the GL drawable of its pane and shows the program's icon, and which sizes
// that pane to its client area.
#pragma once
#include <string>

#include "platform/window.h"

namespace plat {

// The control id of the child that fills a frame's client area.
constexpr int kIdPaneFirst = 0xE900;

class FrameWindow : public Window {
 public:
  // Creates the frame (no parent) at the screen's size and position (0, 0). Its SDL window
  // shows the largest picture of the icon resource `resourceId` ("ICON" type) as its icon.
  bool LoadFrame(int resourceId, const std::string& title, uint32_t style,
                 Window* parent = nullptr);
  // Gives the pane the whole client area.
  void RecalcLayout();

 protected:
  bool PreCreateWindow(CreateStruct& cs) override;
  SDL_Window* CreateNativeWindow(bool openGl) override;
  void OnSize(uint32_t type, int cx, int cy) override;

 private:
  int resourceId_ = 0;
};

}  // namespace plat
