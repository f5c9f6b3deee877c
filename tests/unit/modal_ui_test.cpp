// Menus, dialogs and message boxes tracked in their nested loops on SDL's dummy video driver:
// keys reach the menu or dialog on top, a choice is posted to the owner only after the menu
// has closed, a press outside dismisses, the windows underneath keep their timers, and the
// keyboard goes back where it was when a box closes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/toolkit/app.h"
#include "platform/toolkit/control_style.h"
#include "platform/toolkit/dialog.h"
#include "platform/toolkit/message_box.h"
#include "platform/toolkit/popup_menu.h"

namespace {

class Owner : public plat::Window {
 public:
  std::vector<uint32_t> commands;
  int ticks = 0;

 protected:
  bool OnCommand(uint64_t wParam, int64_t) override {
    commands.push_back(plat::CommandId(wParam));
    return true;
  }
  void OnTimer(uintptr_t) override { ++ticks; }
};

class ModalUi : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(app_.StartVideo()) << SDL_GetError();
    ASSERT_TRUE(owner_.Create("owner", 0, {0, 0, 300, 200}, nullptr, 0));
    owner_.ShowWindow(plat::ShowCommand::kShow);
    ASSERT_TRUE(owner_.SetTimer(1, 10));
  }
  void TearDown() override {
    owner_.DestroyWindow();
    app_.StopVideo();
  }
  static void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
  }
  // Runs whatever waits now, as the main loop would.
  void Drain() {
    plat::Message m;
    while (app_.PeekMessage(&m, nullptr, 0, 0, true)) {
      if (!app_.PreTranslate(m)) app_.DispatchMessage(m);
    }
  }

  plat::App app_;
  Owner owner_;
};

TEST_F(ModalUi, MenuChoiceByKeysIsPostedAfterTheMenuCloses) {
  struct Case {
    std::vector<SDL_Keycode> keys;
    uint32_t chosen;
  };
  const Case cases[] = {
      {{SDLK_DOWN, SDLK_RETURN}, 1034}, {{SDLK_DOWN, SDLK_DOWN, SDLK_RETURN}, 1042},
      {{SDLK_UP, SDLK_RETURN}, 1042},   // up from nothing starts at the bottom
      {{SDLK_RETURN, SDLK_ESCAPE}, 0},  // Return on no item chooses nothing
      {{SDLK_DOWN, SDLK_ESCAPE}, 0},
  };
  for (const Case& c : cases) {
    plat::PopupMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(plat::kMenuString, 1034, "  Add/Delete Fish");
    menu.AppendMenu(plat::kMenuString, 1042, "  Exit");
    for (SDL_Keycode k : c.keys) PushKey(k);
    owner_.commands.clear();
    EXPECT_EQ(menu.TrackPopupMenu(plat::kTrackRightButton, 40, 40, &owner_), c.chosen);
    EXPECT_TRUE(owner_.commands.empty());  // not sent while the menu was up
    Drain();
    if (c.chosen) {
      EXPECT_EQ(owner_.commands, std::vector<uint32_t>{c.chosen});
    } else {
      EXPECT_TRUE(owner_.commands.empty());
    }
  }
}

TEST_F(ModalUi, PressOutsideDismissesTheMenuWhileTimersGoOn) {
  plat::PopupMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(plat::kMenuString, 7, "Item");
  const int ticksBefore = owner_.ticks;
  // The timer dismisses the menu with a press far outside it, after some frames have passed.
  struct Presser : plat::Window {
    int ticks = 0;
    void OnTimer(uintptr_t) override {
      if (++ticks != 5) return;
      SDL_Event e{};
      e.type = SDL_MOUSEBUTTONDOWN;
      e.button.button = SDL_BUTTON_LEFT;
      SDL_PushEvent(&e);  // no window: at the pointer, which is far from (150, 150)
    }
  } presser;
  ASSERT_TRUE(presser.Create("", 0, {0, 0, 10, 10}, nullptr, 0));
  ASSERT_TRUE(presser.SetTimer(1, 10));
  SDL_WarpMouseGlobal(0, 0);
  EXPECT_EQ(menu.TrackPopupMenu(0, 150, 150, &owner_), 0u);
  EXPECT_GE(presser.ticks, 5);
  EXPECT_GT(owner_.ticks, ticksBefore);
  Drain();
  EXPECT_TRUE(owner_.commands.empty());
}

const plat::ControlTemplate kControls[] = {
    {1, plat::ControlClass::kButton, "OK", 10, 10, 40, 14,
     plat::kStyleVisible | plat::kStyleTabStop | plat::ControlStyle(plat::kButtonDefPush)},
    {2, plat::ControlClass::kButton, "Cancel", 60, 10, 40, 14,
     plat::kStyleVisible | plat::kStyleTabStop},
};
const plat::DialogTemplate kTemplate = {
    7, "Modal", plat::kStyleCaption | plat::kStyleSysMenu, "sans", 8, 120, 40, kControls, 2};

TEST_F(ModalUi, ModalDialogEndsByKeysAndReturnsTheResult) {
  struct Case {
    std::vector<SDL_Keycode> keys;
    int result;
  };
  const Case cases[] = {
      {{SDLK_TAB, SDLK_SPACE}, plat::Dialog::kIdCancel},
      {{SDLK_ESCAPE}, plat::Dialog::kIdCancel},
      {{SDLK_TAB, SDLK_RETURN}, plat::Dialog::kIdCancel},  // Return clicks the focused button
      {{SDLK_RETURN}, plat::Dialog::kIdOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.size() * 10 + c.result);
    plat::Dialog dialog(kTemplate, &owner_);
    for (SDL_Keycode k : c.keys) PushKey(k);
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_FALSE(dialog.IsCreated());
  }
}

TEST_F(ModalUi, HiddenModelessDialogHasTimersButNoWindow) {
  struct Ticking : plat::Dialog {
    Ticking() : plat::Dialog(kTemplate) {}
    int ticks = 0;
    void OnTimer(uintptr_t) override {
      if (++ticks == 3) plat::App::Current()->EndModalLoop(*this, 1);
    }
  } dialog;
  ASSERT_TRUE(dialog.Create(&owner_));
  ASSERT_TRUE(dialog.SetTimer(1, 10));
  EXPECT_EQ(app_.RunModalLoop(dialog), 1);  // any loop would do; this one ends on the 3rd tick
  EXPECT_EQ(dialog.ticks, 3);
  EXPECT_EQ(dialog.NativeWindow(), nullptr);
  EXPECT_FALSE(dialog.IsWindowVisible());
  EXPECT_EQ(dialog.Owner(), &owner_);
  owner_.DestroyWindow();  // an owned window goes with its owner
  EXPECT_FALSE(dialog.IsCreated());
}

// A box closed by a key gives the keyboard back to the window that had it, like a menu does,
// whichever other windows are on the screen, with or without an owner of its own.
TEST_F(ModalUi, ClosedMessageBoxGivesTheKeyboardBackToTheWindowThatHadIt) {
  plat::Window view;
  ASSERT_TRUE(
      view.Create("", plat::kStyleChild | plat::kStyleVisible, {0, 0, 300, 200}, &owner_, 1));
  // Another window on the screen, shown after the owner without taking the activation.
  plat::Window other;
  ASSERT_TRUE(other.Create("other", 0, {400, 0, 500, 100}, nullptr, 0));
  other.ShowWindow(plat::ShowCommand::kShowNoActivate);
  for (plat::Window* boxOwner :
       {static_cast<plat::Window*>(&view), static_cast<plat::Window*>(nullptr)}) {
    SCOPED_TRACE(boxOwner ? "owned" : "no owner");
    view.SetFocus();
    ASSERT_EQ(plat::Window::GetFocus(), &view);
    PushKey(SDLK_RETURN);
    EXPECT_EQ(plat::MessageBox::Show(boxOwner, "Error Find TempPath.", "ERROR"),
              plat::MessageBox::kIdOk);
    EXPECT_EQ(plat::Window::GetFocus(), &view);
  }
  other.DestroyWindow();
  view.DestroyWindow();
}

}  // namespace
