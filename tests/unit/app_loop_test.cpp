// The message loop on SDL's dummy video driver (no display): nested modal loops, the
// PreTranslateMessage walk, quit inside a modal loop, double clicks by window class, paint
// order, and focus and capture notices.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/toolkit/app.h"
#include "platform/toolkit/window.h"

namespace {

using plat::Message;

// Each test makes Recorder windows and feeds them through posted messages, pushed SDL events,
// timers or direct calls, then compares what the windows noted with an expected list. A Recorder
// keeps its own `input` list of message ids and can also write to a trace shared by several
// windows, which is what shows the order of events between them. The AppLoop fixture starts video
// before a window is created and stops it after the test body, so the windows, being locals of the
// body, are gone by then.
class Recorder : public plat::Window {
 public:
  // The trace is borrowed, so it has to outlive the window: tests declare it before their
  // Recorders. Null turns tracing off and leaves only `input`, `ticks` and `captureTakenBy`.
  explicit Recorder(std::string name, std::vector<std::string>* trace = nullptr,
                    uint32_t classStyle = 0)
      : name_(std::move(name)), trace_(trace), classStyle_(classStyle) {}

  // Returning false claims nothing, so the walk goes on to the parent and the message is still
  // dispatched. The IsInput test keeps timer and paint messages out of the trace.
  bool PreTranslateMessage(Message& msg) override {
    if (trace_ && msg.IsInput()) trace_->push_back("pre " + name_);
    return false;
  }

  std::vector<uint32_t> input;
  int ticks = 0;
  // Runs after `ticks` is raised, so the callback sees a count that includes the current tick.
  std::function<void()> onTick;
  // Starts as a marker that is neither null nor a real window, so "never told" differs from "told
  // that nobody has the capture". It is only compared, never dereferenced.
  Window* captureTakenBy = reinterpret_cast<Window*>(1);

 protected:
  bool PreCreateWindow(plat::CreateStruct& cs) override {
    // The style has to be in the create struct before the base class receives it.
    cs.wndClass.style = classStyle_;
    return Window::PreCreateWindow(cs);
  }
  void OnTimer(uintptr_t) override {
    ++ticks;
    if (onTick) onTick();
  }
  void OnPaint() override {
    if (trace_) trace_->push_back("paint " + name_);
  }
  void OnSetFocus(Window*) override {
    if (trace_) trace_->push_back("setfocus " + name_);
  }
  void OnKillFocus(Window*) override {
    if (trace_) trace_->push_back("killfocus " + name_);
  }
  void OnCaptureChanged(Window* next) override { captureTakenBy = next; }
  // The input handlers note only the message id and do not call the base class, so `input` holds
  // exactly what was dispatched, in order.
  void OnKeyDown(uint32_t, uint32_t, uint32_t) override { input.push_back(plat::kMsgKeyDown); }
  void OnLButtonDown(uint32_t, plat::Point) override { input.push_back(plat::kMsgLButtonDown); }
  void OnLButtonUp(uint32_t, plat::Point) override { input.push_back(plat::kMsgLButtonUp); }
  void OnLButtonDblClk(uint32_t, plat::Point) override { input.push_back(plat::kMsgLButtonDblClk); }

 private:
  std::string name_;
  std::vector<std::string>* trace_;
  uint32_t classStyle_;
};

class AppLoop : public testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its driver when video starts, so the variable must be set before StartVideo.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(app_.StartVideo()) << SDL_GetError();
  }
  void TearDown() override { app_.StopVideo(); }

  void Post(plat::Window& w, uint32_t message) {
    Message m;
    m.window = &w;
    m.message = message;
    app_.PostMessage(m);
  }
  // Dispatches everything that is waiting, as the loop would, without waiting for more.
  void Drain() {
    Message m;
    // No window and a 0 to 0 range mean no filter. Paints come out of this call too, which the
    // paint test relies on.
    while (app_.PeekMessage(&m, nullptr, 0, 0, true)) {
      // A true result from PreTranslate means the message has been dealt with and must not be
      // dispatched as well.
      if (!app_.PreTranslate(m)) app_.DispatchMessage(m);
    }
  }

  plat::App app_;
};

// All three input messages are queued before the loop starts, so the loop itself has to sort them:
// the button is a child of the box and gets its key, while the view's key and click are thrown
// away, not kept for later.
TEST_F(AppLoop, ModalLoopKeepsTimersAndDropsInputOutsideItsWindow) {
  std::vector<std::string> trace;
  Recorder view("view"), box("box", &trace), button("button", &trace);
  ASSERT_TRUE(view.Create("", 0, {0, 0, 100, 100}, nullptr, 0));
  ASSERT_TRUE(box.Create("", 0, {0, 0, 50, 50}, nullptr, 0));
  ASSERT_TRUE(button.Create("", plat::kStyleChild | plat::kStyleVisible, {0, 0, 20, 10}, &box, 1));
  ASSERT_TRUE(view.SetTimer(1, 1));
  view.onTick = [&] {
    // The fifth tick of a window outside the modal one ends the loop with 7. The count staying at
    // 5 shows that no further tick is dispatched after that.
    if (view.ticks == 5) app_.EndModalLoop(box, 7);
  };
  Post(view, plat::kMsgKeyDown);
  Post(button, plat::kMsgKeyDown);
  Post(view, plat::kMsgLButtonDown);

  EXPECT_EQ(app_.RunModalLoop(box), 7);
  EXPECT_EQ(view.ticks, 5);
  EXPECT_TRUE(view.input.empty());
  EXPECT_EQ(button.input, std::vector<uint32_t>{plat::kMsgKeyDown});
  // The walk goes from the target up to its top-level window before dispatch.
  EXPECT_EQ(trace, (std::vector<std::string>{"pre button", "pre box"}));

  // Outside the loop the view takes input again.
  Post(view, plat::kMsgKeyDown);
  Drain();
  EXPECT_EQ(view.input, std::vector<uint32_t>{plat::kMsgKeyDown});
}

TEST_F(AppLoop, QuitInsideAModalLoopEndsItAndReachesTheOuterLoop) {
  Recorder view("view"), box("box");
  ASSERT_TRUE(view.Create("", 0, {0, 0, 100, 100}, nullptr, 0));
  ASSERT_TRUE(box.Create("", 0, {0, 0, 50, 50}, nullptr, 0));
  ASSERT_TRUE(view.SetTimer(1, 1));
  // Nothing calls EndModalLoop here, so only the quit can end the modal loop. Run then has to
  // return 3, which shows that the inner loop passed the quit on instead of using it up.
  view.onTick = [&] { app_.PostQuitMessage(3); };
  app_.RunModalLoop(box);
  EXPECT_EQ(view.ticks, 1);
  EXPECT_EQ(app_.Run(), 3);
}

TEST_F(AppLoop, DoubleClicksOnlyForClassesThatAskForThem) {
  struct Case {
    uint32_t classStyle;
    std::vector<uint32_t> expected;
  };
  // Three presses give down, up, double click, up, down, up with the style, and three plain down
  // and up pairs without it.
  const Case cases[] = {
      {plat::kClassDblClks,
       {plat::kMsgLButtonDown, plat::kMsgLButtonUp, plat::kMsgLButtonDblClk, plat::kMsgLButtonUp,
        plat::kMsgLButtonDown, plat::kMsgLButtonUp}},
      {0,
       {plat::kMsgLButtonDown, plat::kMsgLButtonUp, plat::kMsgLButtonDown, plat::kMsgLButtonUp,
        plat::kMsgLButtonDown, plat::kMsgLButtonUp}},
  };
  for (const Case& c : cases) {
    Recorder w("w", nullptr, c.classStyle);
    ASSERT_TRUE(w.Create("w", 0, {10, 10, 110, 110}, nullptr, 0));
    w.ShowWindow(plat::ShowCommand::kShow);
    ASSERT_NE(w.NativeWindow(), nullptr);
    // Events are addressed by SDL window id, so the native window has to exist before they are
    // built.
    const uint32_t id = SDL_GetWindowID(w.NativeWindow());
    for (int press = 0; press < 3; ++press) {  // the third press starts a new pair
      for (uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        // The same point is used for each press, inside the 100 by 100 window, so movement cannot
        // break up a pair.
        e.button.x = 30;
        e.button.y = 40;
        SDL_PushEvent(&e);
      }
    }
    Drain();
    EXPECT_EQ(w.input, c.expected) << "class style " << c.classStyle;
    w.DestroyWindow();
  }
}

TEST_F(AppLoop, PaintsParentBeforeChildrenOnlyWhenNothingElseWaits) {
  std::vector<std::string> trace;
  Recorder top("top", &trace), left("left", &trace), right("right", &trace);
  ASSERT_TRUE(top.Create("top", 0, {0, 0, 100, 100}, nullptr, 0));
  ASSERT_TRUE(left.Create("", plat::kStyleChild | plat::kStyleVisible, {0, 0, 50, 50}, &top, 1));
  ASSERT_TRUE(right.Create("", plat::kStyleChild | plat::kStyleVisible, {50, 0, 90, 50}, &top, 2));
  top.ShowWindow(plat::ShowCommand::kShowNoActivate);
  Drain();
  // Showing the windows causes first paints; they are drained and forgotten so that only the
  // paints asked for below are counted.
  trace.clear();

  right.Invalidate();
  // Posted after the invalidation yet traced before the paint, since painting waits until the
  // queue has nothing else.
  Post(top, plat::kMsgKeyDown);
  Drain();
  EXPECT_EQ(trace, (std::vector<std::string>{"pre top", "paint right"}));

  trace.clear();
  top.Invalidate();  // a parent painted again covers its children: they are painted after it
  Drain();
  EXPECT_EQ(trace, (std::vector<std::string>{"paint top", "paint left", "paint right"}));
  Drain();
  EXPECT_EQ(trace.size(), 3u);  // painting validates
}

TEST_F(AppLoop, FocusAndCaptureChangesAreAnnounced) {
  std::vector<std::string> trace;
  Recorder a("a", &trace), b("b", &trace);
  ASSERT_TRUE(a.Create("", 0, {0, 0, 10, 10}, nullptr, 0));
  ASSERT_TRUE(b.Create("", 0, {0, 0, 10, 10}, nullptr, 0));
  a.SetFocus();
  b.SetFocus();
  // The window losing the focus is told before the one gaining it.
  EXPECT_EQ(trace, (std::vector<std::string>{"setfocus a", "killfocus a", "setfocus b"}));
  EXPECT_EQ(plat::Window::GetFocus(), &b);

  a.SetCapture();
  b.SetCapture();
  EXPECT_EQ(a.captureTakenBy, &b);
  plat::Window::ReleaseCapture();
  // Null here replaces the starting marker, so b really was told of the release.
  EXPECT_EQ(b.captureTakenBy, nullptr);
  EXPECT_EQ(plat::Window::GetCapture(), nullptr);

  b.DestroyWindow();  // a destroyed window holds neither focus nor capture
  EXPECT_EQ(plat::Window::GetFocus(), nullptr);
}

TEST_F(AppLoop, WindowWithAParentButNoChildStyleIsAnOwnedTopLevelWindow) {
  Recorder view("view"), dialog("dialog"), control("control");
  ASSERT_TRUE(view.Create("", 0, {0, 0, 100, 100}, nullptr, 0));
  // A parent is passed without kStyleChild, so the view becomes the owner: Parent() is null and
  // the dialog is not among the view's children.
  ASSERT_TRUE(dialog.Create("", 0, {0, 0, 40, 40}, &view, 0));
  ASSERT_TRUE(control.Create("", plat::kStyleChild, {0, 0, 10, 10}, &dialog, 1));
  EXPECT_TRUE(dialog.IsTopLevel());
  EXPECT_EQ(dialog.Parent(), nullptr);
  EXPECT_EQ(dialog.Owner(), &view);
  EXPECT_EQ(control.Parent(), &dialog);
  EXPECT_EQ(control.OffsetInTopLevel().x, 0);
  EXPECT_TRUE(view.Children().empty());
  ASSERT_TRUE(dialog.SetTimer(1, 200));  // a hidden window keeps its timers
  view.DestroyWindow();                  // owned windows go with their owner
  EXPECT_FALSE(dialog.IsCreated());
  // The control goes too, although it hangs from the dialog and not directly from the view.
  EXPECT_FALSE(control.IsCreated());
}

}  // namespace
