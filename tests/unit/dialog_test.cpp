// The dialog machinery without a display: controls from a template, attaching control
// objects, the keys a dialog answers, button clicks, the popup menu's layout and the
// tooltip's choice of tool.
#include "platform/toolkit/dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/app.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/list_view.h"
#include "platform/toolkit/popup_menu.h"
#include "platform/toolkit/static.h"
#include "platform/toolkit/tool_tip.h"

namespace plat {
namespace {

// Feeds a windowing toolkit hand-made input and checks what comes back. The fixture builds a fresh
// parentless dialog from this four-control template for each of its tests, then passes keys
// through PreTranslateMessage or sends messages straight to a control. TestDialog records the
// command ids in arrival order and counts OnOK and OnCancel, so a test compares those records. The
// list, menu and tooltip tests build their own objects and don't use the template.
const ControlTemplate kControls[] = {
    {10, ControlClass::kButton, "&Go", 10, 20, 40, 14,
     kStyleVisible | kStyleTabStop | ControlStyle(kButtonDefPush)},
    {11, ControlClass::kButton, "Stop", 60, 20, 40, 14, kStyleVisible | kStyleTabStop},
    {12, ControlClass::kStatic, "label", 4, 40, 80, 8, kStyleVisible},
    {13, ControlClass::kButton, "Check", 4, 60, 80, 10,
     kStyleVisible | ControlStyle(kButtonAutoCheckBox)},
};
// The control count comes from the array, so a new control needs no change here, but the child
// count and tab order expected below would change.
const DialogTemplate kTemplate = {
    500, "Test dialog", kStyleCaption | kStyleSysMenu,         "sans", 8, 200,
    100, kControls,     sizeof kControls / sizeof kControls[0]};

class RecordingButton : public Button {
 public:
  // Reads the caption before the base class runs, which shows that the control's text is already
  // readable through the attached object when this hook is called.
  void PreSubclassWindow() override {
    subclassedWithText = Text();
    Button::PreSubclassWindow();
  }
  std::string subclassedWithText;
};

class TestDialog : public Dialog {
 public:
  TestDialog() : Dialog(kTemplate) {}
  void DoDataExchange() override { AttachControl(go, 10); }
  // Records the id first and then lets the base dispatch it, so one Escape appears both in
  // commands and in cancels.
  bool OnCommand(uint64_t wParam, int64_t lParam) override {
    commands.push_back(CommandId(wParam));
    return Dialog::OnCommand(wParam, lParam);
  }
  void OnOK() override { ++oks; }
  void OnCancel() override { ++cancels; }

  // Once attached, the dialog's child list points at this member itself, not at a separately
  // created button.
  RecordingButton go;
  std::vector<uint32_t> commands;
  int oks = 0, cancels = 0;
};

Message Key(Window* target, uint32_t key, uint32_t flags = 0) {
  Message m;
  m.window = target;
  m.message = kMsgKeyDown;
  m.wParam = key;
  m.lParam = 1 | flags;
  return m;
}

class DialogTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running on a dialog that was not created.
  void SetUp() override { ASSERT_TRUE(dialog.Create(nullptr)); }
  // Declared before the dialog so that it is constructed first and destroyed last.
  App app;  // timers and focus; no display is opened
  TestDialog dialog;
};

TEST_F(DialogTest, ControlsArePlacedInPixelsFromDialogUnits) {
  EXPECT_EQ(dialog.Text(), "Test dialog");
  EXPECT_EQ(dialog.ClientRect().Width(), 300);   // 200 * 6 / 4
  EXPECT_EQ(dialog.ClientRect().Height(), 163);  // 100 * 13 / 8 = 162.5
  const Rect go = dialog.GetDlgItem(10)->WindowRect();
  // Across, 10 * 6 / 4 = 15 and 40 * 6 / 4 = 60; down, 20 * 13 / 8 = 32.5, and halves round up.
  EXPECT_EQ(go.left, 15);
  EXPECT_EQ(go.top, 33);  // 32.5
  EXPECT_EQ(go.Width(), 60);
  // The template's own style lacks kStyleVisible; only its controls carry it.
  EXPECT_FALSE(dialog.IsWindowVisible());
  EXPECT_EQ(dialog.NativeWindow(), nullptr);
  // Control 10 is the one with kButtonDefPush.
  EXPECT_EQ(dialog.DefaultId(), 10);
}

TEST_F(DialogTest, AttachedObjectTakesTheControlsPlace) {
  EXPECT_EQ(dialog.GetDlgItem(10), &dialog.go);
  EXPECT_EQ(dialog.go.subclassedWithText, "&Go");
  ASSERT_FALSE(dialog.Children().empty());
  EXPECT_EQ(dialog.Children().front(), &dialog.go);  // same z-order and tab order
  // Attaching replaces the template's button; a fifth child would mean it had been added beside
  // it.
  EXPECT_EQ(dialog.Children().size(), 4u);
}

TEST_F(DialogTest, KeysOfTheDialog) {
  Window* stop = dialog.GetDlgItem(11);
  Message escape = Key(stop, kKeyEscape);
  EXPECT_TRUE(dialog.PreTranslateMessage(escape));
  EXPECT_EQ(dialog.cancels, 1);

  // Return clicks the focused push button, else the default button.
  stop->SetFocus();
  Message ret = Key(stop, kKeyReturn);
  EXPECT_TRUE(dialog.PreTranslateMessage(ret));
  dialog.GetDlgItem(12)->SetFocus();
  ret = Key(dialog.GetDlgItem(12), kKeyReturn);
  EXPECT_TRUE(dialog.PreTranslateMessage(ret));
  // The list is not cleared in between, so Escape's cancel comes first, then 11 from the focused
  // Stop, then default 10 because a label can't be clicked by Return.
  EXPECT_EQ(dialog.commands,
            (std::vector<uint32_t>{static_cast<uint32_t>(Dialog::kIdCancel), 11, 10}));

  Message tab = Key(stop, kKeyTab);
  stop->SetFocus();
  // Controls 12 and 13 have no kStyleTabStop, so the search from 11 passes both and starts again
  // at 10.
  EXPECT_TRUE(dialog.PreTranslateMessage(tab));
  EXPECT_EQ(Window::GetFocus(), &dialog.go);  // wraps round to the first tab stop

  Message other = Key(stop, 'A');
  // False leaves an ordinary key to the caller for normal dispatch.
  EXPECT_FALSE(dialog.PreTranslateMessage(other));
}

TEST_F(DialogTest, ButtonClicksAndChecks) {
  dialog.commands.clear();
  Window* stop = dialog.GetDlgItem(11);
  stop->SendMessage(kMsgLButtonDown, kMouseLeft, PackPoint(5, 5));
  stop->SendMessage(kMsgLButtonUp, 0, PackPoint(5, 5));
  // Pressed, then released outside: no click.
  stop->SendMessage(kMsgLButtonDown, kMouseLeft, PackPoint(5, 5));
  // The button is 60 pixels wide, so x = 500 is well outside; the pushed look goes while the mouse
  // button is still held.
  stop->SendMessage(kMsgMouseMove, kMouseLeft, PackPoint(500, 5));
  EXPECT_FALSE(static_cast<Button*>(stop)->IsPushed());
  stop->SendMessage(kMsgLButtonUp, 0, PackPoint(500, 5));
  // The space bar clicks the focused button.
  stop->SendMessage(kMsgKeyDown, kKeySpace, 1);
  stop->SendMessage(kMsgKeyUp, kKeySpace, 1);
  // One entry for the full click and one for the space bar; the release outside adds none.
  EXPECT_EQ(dialog.commands, (std::vector<uint32_t>{11, 11}));

  auto* check = static_cast<Button*>(dialog.GetDlgItem(13));
  EXPECT_EQ(check->GetCheck(), kUnchecked);
  check->SendMessage(kMsgKeyDown, kKeySpace, 1);
  check->SendMessage(kMsgKeyUp, kKeySpace, 1);
  // The box toggles itself on the key press, with no help from the dialog.
  EXPECT_EQ(check->GetCheck(), kChecked);
  check->SetCheck(kUnchecked);
  EXPECT_EQ(check->GetCheck(), kUnchecked);
}

TEST_F(DialogTest, PlainStaticLetsTheMouseThrough) {
  auto* label = dialog.GetDlgItem(12);
  EXPECT_TRUE(label->IsMouseTransparent());
  // Removes no style and adds the notify one, which the template's label lacks.
  label->ModifyStyle(0, ControlStyle(kStaticNotify));
  EXPECT_FALSE(label->IsMouseTransparent());
  dialog.commands.clear();
  label->SendMessage(kMsgLButtonDown, kMouseLeft, PackPoint(1, 1));
  // A notifying label reports on the press; no release is sent.
  EXPECT_EQ(dialog.commands, (std::vector<uint32_t>{12}));
}

TEST(ListViewTest, ItemsKeepTheirOrderTextAndSelection) {
  ListView list;
  list.InsertColumn("Music List", ColumnAlign::kCenter, 500);
  EXPECT_EQ(list.InsertItem(0, "b"), 0);
  EXPECT_EQ(list.InsertItem(99, "d"), 1);  // out of range: at the end
  EXPECT_EQ(list.InsertItem(0, "a"), 0);
  // The list grows as b; b d; a b d; and index 2 then puts "c" before "d".
  EXPECT_EQ(list.InsertItem(2, "c"), 2);
  ASSERT_EQ(list.GetItemCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.GetItemText(i), std::string(1, 'a' + i));
  EXPECT_TRUE(list.SetItemSelected(2, true));
  EXPECT_TRUE(list.DeleteItem(0));
  EXPECT_TRUE(list.IsItemSelected(1));  // "c" moved up with its state
  EXPECT_FALSE(list.IsItemSelected(0));
  // Three items remain, so index 3 is one past the end.
  EXPECT_FALSE(list.DeleteItem(3));
  EXPECT_EQ(list.GetItemText(-1), "");
  list.DeleteAllItems();
  EXPECT_EQ(list.GetItemCount(), 0);
}

TEST(PopupMenuTest, LayoutStacksItemsInsideTheBorder) {
  class Tall : public PopupMenu {
    void MeasureItem(MeasureItemStruct& m) override {
      m.itemWidth = 140;
      m.itemHeight = 48;
    }
  } menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendOwnerDrawn(1, 0);
  menu.AppendOwnerDrawn(2, 0);
  std::vector<Rect> boxes;
  const Size size = menu.Layout(&boxes);
  EXPECT_EQ(size.cx, 140 + 2 * PopupMenu::kBorder);
  // Two items of 48 make 96, with the border added above and below.
  EXPECT_EQ(size.cy, 96 + 2 * PopupMenu::kBorder);
  ASSERT_EQ(boxes.size(), 2u);
  // Boxes are measured from the menu's outer corner, so the border counts in each top.
  EXPECT_EQ(boxes[1].top, PopupMenu::kBorder + 48);
  EXPECT_EQ(boxes[1].Width(), 140);
  // Tracking needs a running loop and a display; without them nothing is chosen.
  EXPECT_EQ(menu.TrackPopupMenu(kTrackRightButton, 0, 0, nullptr), 0u);
}

TEST(ToolTipTest, MovesOverTheToolArmIt) {
  App app;
  Window owner;
  ASSERT_TRUE(owner.Create("", 0, Rect{0, 0, 100, 50}, nullptr, 0));
  ToolTip tip;
  ASSERT_TRUE(tip.Create(&owner));
  tip.AddTool(&owner, 1, "https://example.org/", Rect{0, 0, 100, 20});
  Message move;
  move.window = &owner;
  move.message = kMsgMouseMove;
  move.lParam = PackPoint(10, 10);
  tip.RelayEvent(move);
  ASSERT_NE(tip.ActiveText(), nullptr);
  EXPECT_EQ(*tip.ActiveText(), "https://example.org/");
  // Still inside the 50-pixel-high owner, so it is the tool's rectangle that decides, not the
  // window.
  move.lParam = PackPoint(10, 30);  // below the tool's area
  tip.RelayEvent(move);
  EXPECT_EQ(tip.ActiveText(), nullptr);
}

}  // namespace
}  // namespace plat
