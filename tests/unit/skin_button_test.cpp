// The skinned button's looks (checked on the pixels it paints), its hover state, and the
// check box's state.
#include "controls/skin_button.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "controls/offscreen_dc.h"
#include "controls/skin_check_box.h"
#include "platform/draw2d/memory_dc.h"
#include "platform/toolkit/app.h"

namespace {

using plat::Colour;
using plat::Rect;
namespace sys = plat::sys;

// Shared by the button and the surfaces it paints into, so the pixel checks can count from either
// edge.
constexpr int kW = 40, kH = 24;

// Box of the pixels inside the frame that differ from the face; empty when none.
Rect InkInside(const plat::Dc& dc, Colour face) {
  // Starts inside out, left at kW and right at 0, so the first differing pixel sets all four
  // sides. Right and bottom lie one past the ink: a single pixel at x = 5 gives 5 and 6. With no
  // such pixel the box stays inverted and is returned as a plain empty one.
  Rect ink{kW, kH, 0, 0};
  for (int y = 1; y < kH - 1; ++y)
    for (int x = 1; x < kW - 1; ++x)
      if (dc.GetPixel(x, y) != face) {
        ink.left = std::min(ink.left, x);
        ink.top = std::min(ink.top, y);
        ink.right = std::max(ink.right, x + 1);
        ink.bottom = std::max(ink.bottom, y + 1);
      }
  return ink.IsEmpty() ? Rect{} : ink;
}

// Searches the whole surface, frame included, so a colour shared by frame and text proves
// something about the text just when no frame is drawn.
bool HasColour(const plat::Dc& dc, Colour c) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (dc.GetPixel(x, y) == c) return true;
  return false;
}

// app is declared first, so it is constructed before the two windows and destroyed after them.
class SkinButtonTest : public ::testing::Test {
 protected:
  // The parent has to exist before its child is created. PreSubclassWindow is called by hand as
  // the attaching step, after which the button counts as owner-drawn.
  void SetUp() override {
    ASSERT_TRUE(parent.Create("", 0, Rect{0, 0, 200, 100}, nullptr, 0));
    ASSERT_TRUE(button.Create("&Add", plat::kStyleChild | plat::kStyleVisible,
                              Rect{10, 10, 10 + kW, 10 + kH}, &parent, 1007));
    button.SetFont(&plat::Font::DialogFont(), false);
    button.PreSubclassWindow();
  }
  // Paints the button into a fresh surface of another colour.
  void Paint(plat::MemoryDc& dc, uint32_t state) {
    // The odd colour differs from the expected button colours, so a spot the button fails to paint
    // shows up as ink or as a wrong pixel and cannot pass for its face.
    dc.FillRect(Rect{0, 0, kW, kH}, plat::Rgb(1, 2, 3));
    plat::DrawItemStruct item;
    item.dc = &dc;
    item.item = Rect{0, 0, kW, kH};
    item.state = state;
    item.control = &button;
    button.DrawItem(item);
  }
  plat::App app;
  plat::Window parent;
  CSkinButton button;
};

TEST_F(SkinButtonTest, BecomesOwnerDrawnWhenAttached) { EXPECT_TRUE(button.IsOwnerDraw()); }

TEST_F(SkinButtonTest, Looks) {
  struct Case {
    const char* name;
    int mouseOver;
    uint32_t state;
    Colour topLeft, bottomRight, topRight;
  };
  const Colour face = sys::kButtonFace;
  const Case cases[] = {
      {"idle", 0, 0, face, face, face},
      {"hovered", 1, 0, sys::kButtonHighlight, sys::kButtonShadow, sys::kButtonShadow},
      {"pressed", 0, plat::kItemSelected, sys::kButtonShadow, sys::kButtonHighlight,
       sys::kButtonHighlight},
  };
  // Filled by the idle case and read by the pressed one, so idle has to stay ahead of pressed in
  // the table.
  Rect idleInk;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    button.m_bMouseOver = c.mouseOver;
    plat::MemoryDc dc(kW, kH);
    Paint(dc, c.state);
    EXPECT_EQ(dc.GetPixel(0, 0), c.topLeft);
    EXPECT_EQ(dc.GetPixel(0, kH - 2), c.topLeft);  // the left edge
    EXPECT_EQ(dc.GetPixel(kW - 1, kH - 1), c.bottomRight);
    EXPECT_EQ(dc.GetPixel(kW - 1, 0), c.topRight);  // the right edge's stroke ends on top
    // One pixel below the top edge the face colour is back, so the frame is a single pixel thick
    // there.
    EXPECT_EQ(dc.GetPixel(kW / 2, 1), face);
    const Rect ink = InkInside(dc, face);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_TRUE(HasColour(dc, sys::kButtonText));
    if (c.state & plat::kItemSelected) {
      // A pressed label moves one pixel right and down from where the idle case found it.
      EXPECT_EQ(ink.left, idleInk.left + 1);
      EXPECT_EQ(ink.top, idleInk.top + 1);
    } else if (c.mouseOver == 0) {
      idleInk = ink;
      // "Add" centred: as much room left as right, give or take the rounding.
      EXPECT_LE(std::abs((ink.left - 0) - (kW - ink.right)), 2);
    }
  }
}

TEST_F(SkinButtonTest, DisabledTextIsEmbossed) {
  plat::MemoryDc dc(kW, kH);
  Paint(dc, plat::kItemDisabled);
  EXPECT_EQ(dc.GetPixel(0, 0), sys::kButtonFace);  // no frame
  // With no frame drawn, both of these colours have to come from the label: a light and a dark
  // copy in place of the usual text colour.
  EXPECT_TRUE(HasColour(dc, sys::kButtonHighlight));
  EXPECT_TRUE(HasColour(dc, sys::kButtonShadow));
  EXPECT_FALSE(HasColour(dc, sys::kButtonText));
}

TEST_F(SkinButtonTest, EmptyTextPaintsOnlyFaceAndFrame) {
  button.SetText("");
  button.m_bMouseOver = 1;
  plat::MemoryDc dc(kW, kH);
  Paint(dc, 0);
  // InkInside skips the outermost pixels, so the hover frame does not count as ink; the next line
  // checks that it is still painted.
  EXPECT_TRUE(InkInside(dc, sys::kButtonFace).IsEmpty());
  EXPECT_EQ(dc.GetPixel(0, 0), sys::kButtonHighlight);
}

TEST_F(SkinButtonTest, HoverFollowsTheMouse) {
  // Hovering takes the mouse capture, which is what lets the button receive the move outside its
  // bounds that ends the hover.
  button.SendMessage(plat::kMsgMouseMove, 0, plat::PackPoint(5, 5));
  EXPECT_EQ(button.m_bMouseOver, 1);
  EXPECT_EQ(plat::Window::GetCapture(), &button);
  // x is 45 on a button 40 wide, so the point lies outside, and the button has to drop both the
  // hover state and the capture.
  button.SendMessage(plat::kMsgMouseMove, 0, plat::PackPoint(kW + 5, 5));
  EXPECT_EQ(button.m_bMouseOver, 0);
  EXPECT_EQ(plat::Window::GetCapture(), nullptr);
  // Dragged in with the left button held: no frame.
  button.SendMessage(plat::kMsgMouseMove, plat::kMouseLeft, plat::PackPoint(5, 5));
  EXPECT_EQ(button.m_bMouseOver, 0);
  // A click leaves the button hovered.
  button.SendMessage(plat::kMsgMouseMove, 0, plat::PackPoint(5, 5));
  button.SendMessage(plat::kMsgLButtonDown, plat::kMouseLeft, plat::PackPoint(5, 5));
  button.SendMessage(plat::kMsgLButtonUp, 0, plat::PackPoint(5, 5));
  EXPECT_EQ(button.m_bMouseOver, 1);
}

TEST(OffscreenDcTest, ReachesTheTargetInOneCopyOfItsClipBoxAtTheEnd) {
  plat::MemoryDc target(60, 40);
  target.FillRect(Rect{0, 0, 60, 40}, plat::Rgb(9, 9, 9));
  target.SetWindowOrigin(-5, -5);            // a child's origin inside its window
  target.SetClipRect(Rect{10, 10, 30, 20});  // logical
  {
    // The inner block sets the moment of the copy: the target is untouched while dc lives and
    // changes when it is destroyed at the closing brace.
    COffscreenDC dc(target);
    dc.FillRect(Rect{-100, -100, 100, 100}, plat::Rgb(200, 0, 0));
    EXPECT_EQ(dc.GetPixel(10, 10), plat::Rgb(200, 0, 0));    // same coordinates as the target
    EXPECT_EQ(target.GetPixel(10, 10), plat::Rgb(9, 9, 9));  // nothing shows before the end
  }
  EXPECT_EQ(target.GetPixel(10, 10), plat::Rgb(200, 0, 0));
  // Right and bottom of the clip box are exclusive, so (29, 19) is the last pixel copied from a
  // box ending at 30 and 20.
  EXPECT_EQ(target.GetPixel(29, 19), plat::Rgb(200, 0, 0));
  target.ResetClip();
  EXPECT_EQ(target.GetPixel(30, 19), plat::Rgb(9, 9, 9));  // outside the clip box: untouched
  EXPECT_EQ(target.GetPixel(9, 10), plat::Rgb(9, 9, 9));
}

TEST(SkinCheckBoxTest, CheckedState) {
  plat::Window parent;
  ASSERT_TRUE(parent.Create("", 0, Rect{0, 0, 100, 50}, nullptr, 0));
  CSkinCheckBox box;
  ASSERT_TRUE(box.Create("On/Off", plat::kStyleChild, Rect{0, 0, 50, 10}, &parent, 1011));
  // Clears the paint request left from creation, so NeedsPaint below reflects SetChecked alone,
  // whose false argument asks for no redraw.
  box.Validate();
  box.SetChecked(1, false);
  EXPECT_EQ(box.IsChecked(), 1);
  EXPECT_FALSE(box.NeedsPaint());
  struct Case {
    uint64_t wParam;
    int checked;
  };
  // The order matters: a 0 goes before both 2 and 1, so the checked state they give cannot be left
  // over, and 3 follows a checked box, so its 0 is a real change.
  for (const Case c : {Case{0, 0}, Case{2, 1}, Case{0, 0}, Case{1, 1}, Case{3, 0}}) {
    box.SendMessage(plat::kMsgButtonSetCheck, c.wParam);
    EXPECT_EQ(box.SendMessage(plat::kMsgButtonGetCheck), c.checked) << c.wParam;
    EXPECT_EQ(box.GetCheck(), c.checked);
  }
}

}  // namespace
