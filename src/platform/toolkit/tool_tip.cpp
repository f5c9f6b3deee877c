// plat::ToolTip: hover timing, placement under the pointer and painting.
#include "platform/toolkit/tool_tip.h"

#include <algorithm>

#include "platform/draw2d/dc.h"
#include "platform/draw2d/font.h"
#include "platform/toolkit/paint_dc.h"
#include "platform/toolkit/screen.h"

namespace plat {
namespace {
// Shows a line of text in a small window some time after the pointer enters a tool's area.
// RelayEvent turns the relayed mouse messages into active_, an index into tools_, and starts a
// timer; OnTimer uses that index to size, place and show the window, and OnPaint draws the text
// OnTimer stored. Tools are replaced in place or appended, so the index keeps pointing at the same
// tool.
constexpr uintptr_t kDelayTimer = 1;
constexpr int kPadding = 3;
constexpr int kBelowPointer = 20;  // room for the cursor's own picture
}  // namespace

bool ToolTip::Create(Window* owner) {
  return Window::Create("", 0, Rect{0, 0, 1, 1}, owner, 0, kExStyleToolTip | kExStyleTopmost);
}

bool ToolTip::PreCreateWindow(CreateStruct& cs) {
  cs.wndClass.hasBackground = true;
  cs.wndClass.background = sys::kInfoBackground;
  return Window::PreCreateWindow(cs);
}

bool ToolTip::AddTool(Window* tool, uintptr_t id, const std::string& text, const Rect& area) {
  if (!tool) return false;
  for (Tool& t : tools_) {
    if (t.id == id) {
      t = Tool{tool, id, text, area};
      return true;
    }
  }
  tools_.push_back(Tool{tool, id, text, area});
  return true;
}

void ToolTip::UpdateTipText(uintptr_t id, const std::string& text) {
  for (Tool& t : tools_) {
    if (t.id == id) t.text = text;
  }
}

int ToolTip::ToolAt(Window* window, Point client) const {
  for (std::size_t i = 0; i < tools_.size(); ++i) {
    if (tools_[i].window == window && tools_[i].area.Contains(client)) return static_cast<int>(i);
  }
  return -1;
}

const std::string* ToolTip::ActiveText() const {
  return active_ >= 0 ? &tools_[static_cast<std::size_t>(active_)].text : nullptr;
}

void ToolTip::RelayEvent(const Message& msg) {
  if (!IsCreated() || msg.message < kMsgMouseFirst || msg.message > kMsgMouseLast) return;
  const int tool = ToolAt(msg.window, UnpackPoint(msg.lParam));
  // A press over a tool keeps its index in active_, so later moves inside that tool return at the
  // equality test below and the tip stays away until the pointer has left.
  if (msg.message != kMsgMouseMove || tool < 0) {
    Pop();
    active_ = msg.message == kMsgMouseMove ? -1 : tool;
    return;
  }
  // Moves inside the same tool neither restart the delay nor move the anchor, which stays where
  // the pointer came in.
  if (tool == active_) return;
  Pop();
  active_ = tool;
  anchor_ = msg.pt;
  SetTimer(kDelayTimer, kInitialDelayMs);
}

void ToolTip::Pop() {
  KillTimer(kDelayTimer);
  ShowWindow(ShowCommand::kHide);
}

void ToolTip::OnTimer(uintptr_t id) {
  if (id != kDelayTimer) return Window::OnTimer(id);
  // Stops the timer so that one entry shows the tip once.
  KillTimer(kDelayTimer);
  const std::string* text = ActiveText();
  if (!text || text->empty()) return;
  const Size size = Font::DialogFont().Measure(*text);
  const int w = size.cx + 2 * kPadding + 2;
  const int h = size.cy + 2 * kPadding;
  int x = anchor_.x;
  int y = anchor_.y + kBelowPointer;
  const Rect screen = Screen::Bounds();
  if (!screen.IsEmpty()) {
    // The left edge wins for a tip wider than the screen. With right 1920 and w 108, an anchor at
    // 1900 gives x 1812.
    x = std::max(screen.left, std::min(x, screen.right - w));
    if (y + h > screen.bottom) y = anchor_.y - h;
  }
  SetText(*text);
  MoveWindow(Rect{x, y, x + w, y + h}, false);
  ShowWindow(ShowCommand::kShowNoActivate);
  Invalidate();
}

void ToolTip::OnPaint() {
  PaintDc dc(*this);
  if (!dc.IsValid()) return;
  Rect r = ClientRect();
  dc.SelectBrush(Brush::Solid(sys::kInfoBackground));
  dc.SelectPen(Pen::Solid(sys::kWindowFrame));
  dc.Rectangle(r);
  dc.SelectFont(&Font::DialogFont());
  dc.SetTextColour(sys::kInfoText);
  dc.SetBackgroundMode(BackgroundMode::kTransparent);
  r.Inflate(-kPadding, 0);
  dc.DrawText(Text(), &r, kTextSingleLine | kTextVCenter | kTextNoPrefix);
}

}  // namespace plat
