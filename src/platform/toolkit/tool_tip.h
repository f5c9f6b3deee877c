// plat::ToolTip: a small borderless tooltip window that shows a tool's text once the mouse has
// rested over the tool for a moment. The tool's owner relays its mouse messages to it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/toolkit/window.h"

namespace plat {

class ToolTip : public Window {
 public:
  static constexpr uint32_t kInitialDelayMs = 500;

  // Makes the (hidden) tooltip window; `owner` is the window whose tools it shows.
  bool Create(Window* owner);
  // A tool: the part `area` (client pixels of `tool`) with its text. Adding an id again
  // replaces that tool.
  bool AddTool(Window* tool, uintptr_t id, const std::string& text, const Rect& area);
  void UpdateTipText(uintptr_t id, const std::string& text);
  // Feeds one of the tool's messages: mouse moves over a tool start the delay, anything
  // else over it (a press) or a move off it hides the tip.
  void RelayEvent(const Message& msg);
  // Hides the tip at once.
  void Pop();
  // The tool the mouse rests on (its text), or null.
  const std::string* ActiveText() const;

 protected:
  bool PreCreateWindow(CreateStruct& cs) override;
  void OnTimer(uintptr_t id) override;
  void OnPaint() override;

 private:
  struct Tool {
    Window* window;
    uintptr_t id;
    std::string text;
    Rect area;
  };
  int ToolAt(Window* window, Point client) const;

  std::vector<Tool> tools_;
  int active_ = -1;
  Point anchor_;  // screen point where the tip goes
};

}  // namespace plat
