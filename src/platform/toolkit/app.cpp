// plat::App: SDL start-up, event translation, the message priorities, painting, activation,
// focus and capture bookkeeping, and modal loops.
#include "platform/toolkit/app.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/os/log.h"
#include "platform/os/no_bus_autolaunch.h"
#include "platform/os/open_url.h"
#include "platform/os/term_signals.h"
#include "platform/toolkit/cursor.h"
#include "platform/toolkit/screen.h"
#include "platform/toolkit/window.h"
#include "platform/toolkit/x_error_guard.h"

namespace plat {
namespace {

// Double clicks: the second press of the same button on the same window within this time
// and distance of the first.
constexpr uint32_t kDoubleClickMs = 500;
constexpr int kDoubleClickSlop = 4;

// How long the loop sleeps at most while an opener is being watched.
constexpr int kOpenerPollMs = 10;

uint32_t KeyFromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + static_cast<uint32_t>(k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + static_cast<uint32_t>(k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return kKeyF1 + static_cast<uint32_t>(k - SDLK_F1);
  switch (k) {
    case SDLK_BACKSPACE:
      return kKeyBackspace;
    case SDLK_TAB:
      return kKeyTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return kKeyReturn;
    case SDLK_ESCAPE:
      return kKeyEscape;
    case SDLK_SPACE:
      return kKeySpace;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return kKeyShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return kKeyControl;
    case SDLK_LALT:
    case SDLK_RALT:
      return kKeyAlt;
    case SDLK_LEFT:
      return kKeyLeft;
    case SDLK_UP:
      return kKeyUp;
    case SDLK_RIGHT:
      return kKeyRight;
    case SDLK_DOWN:
      return kKeyDown;
    case SDLK_PAGEUP:
      return kKeyPageUp;
    case SDLK_PAGEDOWN:
      return kKeyPageDown;
    case SDLK_HOME:
      return kKeyHome;
    case SDLK_END:
      return kKeyEnd;
    case SDLK_INSERT:
      return kKeyInsert;
    case SDLK_DELETE:
      return kKeyDelete;
    default:
      return kKeyNone;
  }
}

// SDL's drivers that draw into memory: with no display SDL falls back on one of them, and the
// program would then run unseen for ever.
bool ShowsNoWindow(const char* driver) {
  for (const char* unseen : {"offscreen", "dummy", "evdev"}) {
    if (driver && std::strcmp(driver, unseen) == 0) return true;
  }
  return false;
}

uint32_t MouseFlagsNow(uint32_t buttons) {
  const SDL_Keymod mods = SDL_GetModState();
  uint32_t flags = buttons;
  if (mods & KMOD_SHIFT) flags |= kMouseShift;
  if (mods & KMOD_CTRL) flags |= kMouseControl;
  return flags;
}

}  // namespace

App* App::current_ = nullptr;

App::App() { current_ = this; }

App::~App() {
  if (current_ == this) current_ = nullptr;
}

int App::Main() {
  if (!StartVideo()) {
    Log("cannot open display: %s", SDL_GetError());
    return 1;
  }
  int code = 0;
  if (InitInstance()) code = Run();
  code = ExitInstance(code);
  StopVideo();
  return code;
}

bool App::StartVideo() {
  // A window surface made while this is on takes over the GL context of the window it is in.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SIGTERM, SIGINT and SIGHUP keep the program's own handlers (term_signals.h).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The first click on a window that is not active is a click too.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The system's screensaver, blanking and monitor power-off go on while we run: by default
  // SDL suspends the X screensaver and resets its idle time every 30 seconds.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  {
    // SDL connects to the session bus here; without one it would start a bus of its own.
    const NoBusAutolaunch noAutolaunch;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  }
  // SDL's Wayland driver has no window surfaces but the textures of a renderer: without them
  // no menu, dialog or box could paint there. Each renderer makes its own context current as
  // it presents; the GL windows make theirs current before they draw.
  if (Screen::IsWayland()) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
  // Such a driver only when the user names it (the tests do).
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const char* driver = SDL_GetCurrentVideoDriver();
  if ((!asked || !*asked) && ShowsNoWindow(driver)) {
    const std::string unseen = driver;
    SDL_Quit();
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
      SDL_SetError("neither DISPLAY nor WAYLAND_DISPLAY is set");
    } else {
      SDL_SetError("no X11 or Wayland display answered (SDL found only its \"%s\" driver)",
                   unseen.c_str());
    }
    return false;
  }
  GuardAgainstStaleWakeupEvents();
  epoch_ = SDL_GetPerformanceCounter();
  frequency_ = std::max<uint64_t>(1, SDL_GetPerformanceFrequency());
  return true;
}

void App::StopVideo() {
  Cursor::FreeAll();
  SDL_Quit();
}

bool App::InitInstance() { return true; }

int App::Run() {
  while (PumpMessage()) {
  }
  return quitCode_;
}

int App::ExitInstance(int code) { return code; }

void App::ExitProcess(int code) { EndProcessNow(code); }

int64_t App::NowUs() const {
  if (epoch_ == 0) return 0;
  const uint64_t d = SDL_GetPerformanceCounter() - epoch_;
  return static_cast<int64_t>(d / frequency_ * 1000000 + d % frequency_ * 1000000 / frequency_);
}

bool App::GetMessage(Message* out) {
  for (;;) {
    PumpEvents();
    // SDL cannot wake the loop for the opener's children: they are looked at on every pass.
    const bool opening = PollOpenUrls();
    if (queue_.Peek(out, NowUs(), nullptr, 0, 0, true, this)) {
      if (out->toFocus && focus_) out->window = focus_;
      FollowCapture(out);
      return out->message != kMsgQuit;
    }
    WaitForWork(opening ? kOpenerPollMs : -1);
  }
}

bool App::PeekMessage(Message* out, Window* window, uint32_t first, uint32_t last, bool remove) {
  PumpEvents();
  if (!queue_.Peek(out, NowUs(), window, first, last, remove, this)) return false;
  if (remove) FollowCapture(out);
  return true;
}

void App::FollowCapture(Message* msg) const {
  if (!msg->fromPointer || msg->window == capture_ || (!capture_ && !msg->viaCapture)) return;
  Window* top = TopLevelForSdlId(msg->sdlWindowId);
  Window* target = capture_ ? capture_ : (top ? HitTest(top, msg->pt) : nullptr);
  msg->window = target;  // none: the pointer is over no window of ours, so nobody gets it
  if (!target) return;
  const Point client = target->ScreenToClient(msg->pt);
  msg->lParam = PackPoint(client.x, client.y);
}

bool App::PumpMessage() {
  Message msg;
  if (!GetMessage(&msg)) {
    quitCode_ = static_cast<int>(msg.wParam);
    return false;
  }
  if (BlockedByModal(msg)) return true;
  if (!PreTranslate(msg)) DispatchMessage(msg);
  return true;
}

bool App::PreTranslate(Message& msg) {
  for (Window* w = msg.window; w; w = w->Parent()) {
    if (w->PreTranslateMessage(msg)) return true;
  }
  return false;
}

void App::DispatchMessage(const Message& msg) {
  Window* w = msg.window;
  if (!w || !w->IsCreated()) return;
  if (msg.message == kMsgPaint) {
    PaintTree(w->TopLevel());
    return;
  }
  if (msg.message >= kMsgMouseFirst && msg.message <= kMsgMouseLast && !capture_) {
    w->SendMessage(kMsgSetCursor, reinterpret_cast<uint64_t>(w), msg.message);
    if (!w->IsCreated()) return;
  }
  w->WindowProc(msg);
}

void App::PostMessage(const Message& msg) {
  Message m = msg;
  m.time = static_cast<uint32_t>(NowUs() / 1000);
  queue_.Post(m);
}

void App::PostQuitMessage(int code) {
  Message m;
  m.message = kMsgQuit;
  m.wParam = static_cast<uint64_t>(code);
  PostMessage(m);
}

int App::RunModalLoop(Window& window) {
  modal_.push_back({&window, false, 0});
  const std::size_t depth = modal_.size();
  while (!modal_[depth - 1].ended) {
    Message msg;
    if (!GetMessage(&msg)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (BlockedByModal(msg)) {
      // A press outside brings the modal window back to the front, as people expect.
      if (msg.message != kMsgMouseMove && msg.message >= kMsgMouseFirst &&
          msg.message <= kMsgMouseLast) {
        if (Window* top = window.IsCreated() ? window.TopLevel() : nullptr) {
          if (top->NativeWindow()) SDL_RaiseWindow(top->NativeWindow());
        }
      }
      continue;
    }
    if (!PreTranslate(msg)) DispatchMessage(msg);
  }
  const int result = modal_[depth - 1].result;
  modal_.resize(depth - 1);
  return result;
}

void App::EndModalLoop(Window& window, int result) {
  for (auto it = modal_.rbegin(); it != modal_.rend(); ++it) {
    if (it->window == &window && !it->ended) {
      it->ended = true;
      it->result = result;
      return;
    }
  }
}

bool App::BlockedByModal(const Message& msg) const {
  if (modal_.empty() || !msg.IsInput() || !msg.window) return false;
  for (auto it = modal_.rbegin(); it != modal_.rend(); ++it) {
    if (it->ended) continue;
    return !it->window->IsSelfOrDescendant(msg.window);
  }
  return false;
}

void App::AddTopLevel(Window* window) { topLevels_.push_back(window); }

void App::RemoveWindow(Window* window) {
  queue_.RemoveWindow(window);
  Window* top = window->TopLevel();
  if (top->lastFocus_ == window) top->lastFocus_ = nullptr;
  if (focus_ == window) focus_ = nullptr;
  if (capture_ == window) {
    capture_ = nullptr;
    SDL_CaptureMouse(SDL_FALSE);
  }
  if (activeTop_ == window) activeTop_ = nullptr;
  if (lastClickWindow_ == window) lastClickWindow_ = nullptr;
  for (ModalLoop& loop : modal_) {
    if (loop.window == window) loop.ended = true;
  }
  const auto last = std::remove(topLevels_.begin(), topLevels_.end(), window);
  const bool wasTopLevel = last != topLevels_.end();
  topLevels_.erase(last, topLevels_.end());
  // A menu or tooltip that had the X keyboard focus leaves it to nobody when it goes (no
  // window manager hands it back), so the active window takes it again.
  if (wasTopLevel && activeTop_ && activeTop_->NativeWindow() && activeTop_->IsWindowVisible())
    SDL_SetWindowInputFocus(activeTop_->NativeWindow());
  if (window == mainWindow_) {
    mainWindow_ = nullptr;
    PostQuitMessage(0);
  }
}

void App::DestroyOwnedBy(Window* owner) {
  // Newest first; each destruction changes the list, so look again after every one.
  for (bool found = true; found;) {
    found = false;
    for (auto it = topLevels_.rbegin(); it != topLevels_.rend(); ++it) {
      if ((*it)->Owner() == owner) {
        (*it)->DestroyWindow();
        found = true;
        break;
      }
    }
  }
}

void App::Activate(Window* top) {
  if (!top || !top->IsCreated()) return;
  // A Wayland compositor that gave a window the keyboard has it in front already; asking it
  // again (an activation token, which comes back a moment later) outlives a box closed at
  // once, and sway 1.7 then crashes on the activation of the window that is no longer there.
  SDL_Window* native = top->NativeWindow();
  if (native && !(Screen::IsWayland() && SDL_GetKeyboardFocus() == native)) {
    SDL_RaiseWindow(native);
    // Without a window manager nobody hands the keyboard back when a dialog or menu that
    // had it goes away, and X then drops every key; so take it explicitly.
    if (top->IsWindowVisible()) SDL_SetWindowInputFocus(native);
  }
  Window* old = activeTop_;
  if (old == top) {
    if (!focus_ || !top->IsSelfOrDescendant(focus_)) {
      top->SendMessage(kMsgActivate, kActivateActive, reinterpret_cast<int64_t>(old));
    }
    return;
  }
  activeTop_ = top;
  if (old) old->SendMessage(kMsgActivate, kActivateInactive, reinterpret_cast<int64_t>(top));
  top->SendMessage(kMsgActivate, kActivateActive, reinterpret_cast<int64_t>(old));
}

void App::Deactivate(Window* top) {
  if (activeTop_ != top) return;
  activeTop_ = nullptr;
  top->SendMessage(kMsgActivate, kActivateInactive, 0);
  if (focus_ && top->IsSelfOrDescendant(focus_)) SetFocus(nullptr);
  // The window that was active before it (the owner of a dialog, say) takes over.
  for (auto it = topLevels_.rbegin(); it != topLevels_.rend(); ++it) {
    if (*it != top && (*it)->IsWindowVisible() &&
        !((*it)->ExStyle() & (kExStylePopupMenu | kExStyleToolTip))) {
      Activate(*it);
      return;
    }
  }
}

void App::SetFocus(Window* window) {
  if (window == focus_ || (window && !window->IsCreated())) return;
  Window* old = focus_;
  focus_ = window;
  if (old) {
    old->SetFocusState(false);
    old->SendMessage(kMsgKillFocus, reinterpret_cast<uint64_t>(window));
  }
  if (window && focus_ == window) {
    window->SetFocusState(true);
    window->TopLevel()->lastFocus_ = window;
    window->SendMessage(kMsgSetFocus, reinterpret_cast<uint64_t>(old));
  }
}

void App::SetCapture(Window* window) {
  if (window == capture_) return;
  Window* old = capture_;
  capture_ = window;
  SDL_CaptureMouse(window ? SDL_TRUE : SDL_FALSE);
  if (old) old->SendMessage(kMsgCaptureChanged, 0, reinterpret_cast<int64_t>(window));
}

bool App::NextPaint(Window* window, Message* out) {
  for (Window* top : topLevels_) {
    if (window && window->TopLevel() != top) continue;
    if (!top->IsWindowVisible()) continue;
    // Depth first: any visible window of this tree that waits for paint.
    std::vector<Window*> stack{top};
    while (!stack.empty()) {
      Window* w = stack.back();
      stack.pop_back();
      if (!(w->Style() & kStyleVisible)) continue;
      if (w->NeedsPaint()) {
        *out = Message{};
        out->window = top;
        out->message = kMsgPaint;
        return true;
      }
      for (Window* child : w->Children()) stack.push_back(child);
    }
  }
  return false;
}

void App::PaintTree(Window* top) {
  if (!top || !top->IsWindowVisible()) return;
  bool painted = false;
  // Parents first, children after in z-order; handlers may change the tree, so copy.
  std::vector<Window*> order{top};
  for (std::size_t i = 0; i < order.size(); ++i) {
    Window* w = order[i];
    if (!w->IsCreated() || !(w->Style() & kStyleVisible)) continue;
    if (w->NeedsPaint()) {
      const bool erase = w->NeedsErase();
      w->Validate();
      if (erase) w->SendMessage(kMsgEraseBkgnd);
      w->SendMessage(kMsgPaint);
      painted = true;
    }
    if (!w->IsCreated()) continue;
    for (Window* child : w->Children()) order.push_back(child);
  }
  if (painted && top->IsCreated() && top->NativeWindow() && !top->HasGlDrawable()) {
    SDL_UpdateWindowSurface(top->NativeWindow());
  }
}

void App::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e);
}

void App::WaitForWork(int longestMs) {
  int64_t due = 0;
  SDL_Event e;
  if (!queue_.Timers().NextDueUs(&due)) {
    if (longestMs < 0) {
      if (SDL_WaitEvent(&e)) Translate(e);
    } else if (SDL_WaitEventTimeout(&e, longestMs)) {
      Translate(e);
    }
    return;
  }
  const int64_t waitUs = due - NowUs();
  if (waitUs <= 0) return;
  // Whole milliseconds, rounded up: waking a little after the tick, never before it.
  int waitMs = static_cast<int>((waitUs + 999) / 1000);
  if (longestMs >= 0) waitMs = std::min(waitMs, longestMs);
  if (SDL_WaitEventTimeout(&e, waitMs)) Translate(e);
}

Window* App::TopLevelForSdlId(uint32_t sdlWindowId) const {
  if (sdlWindowId == 0) return nullptr;
  for (Window* top : topLevels_) {
    if (top->NativeWindow() && SDL_GetWindowID(top->NativeWindow()) == sdlWindowId) return top;
  }
  return nullptr;
}

void App::QueueInput(Window* target, uint32_t message, uint64_t wParam, int64_t lParam,
                     Point screen, bool toFocus) {
  if (!target) return;
  Message m;
  m.window = target;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.pt = screen;
  m.toFocus = toFocus;
  PostMessage(m);
}

void App::Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(e);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TranslateKey(e);
      break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      TranslateMouse(e);
      break;
    default:
      // SDL_QUIT follows the close of the last window, which its own event already handles.
      break;
  }
}

void App::TranslateWindowEvent(const SDL_Event& e) {
  Window* top = TopLevelForSdlId(e.window.windowID);
  if (!top) return;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
      top->Invalidate();
      break;
    case SDL_WINDOWEVENT_MOVED: {
      Rect& r = top->rect_;
      r.Offset(e.window.data1 - r.left, e.window.data2 - r.top);
      break;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      const Rect r = top->rect_;
      if (r.Width() == e.window.data1 && r.Height() == e.window.data2) break;
      top->rect_ = {r.left, r.top, r.left + e.window.data1, r.top + e.window.data2};
      top->SendSize();
      top->Invalidate();
      break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // A gain the focus has since moved on from is stale: acting on it would take the focus
      // back, and two windows of ours (on two monitors) would then hand it to each other
      // for ever.
      if (SDL_GetKeyboardFocus() != top->NativeWindow()) break;
      if (!modal_.empty() && !modal_.back().window->IsSelfOrDescendant(top)) break;
      if (!(top->ExStyle() & (kExStylePopupMenu | kExStyleToolTip))) Activate(top);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      if (!modal_.empty() && !modal_.back().window->IsSelfOrDescendant(top)) break;
      QueueInput(top, kMsgClose, 0, 0, Point{});
      break;
    default:
      break;
  }
}

void App::TranslateKey(const SDL_Event& e) {
  const uint32_t key = KeyFromSdl(e.key.keysym.sym);
  if (key == kKeyNone) return;
  // The logical focus decides, whichever SDL window the server gave the key to: without a
  // window manager that is simply the window under the pointer.
  Window* target = focus_;
  if (!target) target = TopLevelForSdlId(e.key.windowID);
  if (!target) target = activeTop_;
  uint32_t flags = 1;
  const uint16_t mods = e.key.keysym.mod;
  if (mods & KMOD_SHIFT) flags |= kKeyFlagShift;
  if (mods & KMOD_CTRL) flags |= kKeyFlagControl;
  if (mods & KMOD_ALT) flags |= kKeyFlagAlt;
  if (e.key.repeat) flags |= kKeyFlagRepeat;
  Point screen;
  SDL_GetGlobalMouseState(&screen.x, &screen.y);
  QueueInput(target, e.type == SDL_KEYDOWN ? kMsgKeyDown : kMsgKeyUp, key, flags, screen,
             focus_ != nullptr);
}

void App::TranslateMouse(const SDL_Event& e) {
  const uint32_t sdlId = e.type == SDL_MOUSEMOTION ? e.motion.windowID : e.button.windowID;
  Window* top = TopLevelForSdlId(sdlId);
  Point screen;
  if (top) {
    SDL_GetWindowPosition(top->NativeWindow(), &screen.x, &screen.y);
    screen.x += e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
    screen.y += e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
  } else {
    SDL_GetGlobalMouseState(&screen.x, &screen.y);
  }
  // Wayland tells no window where it is on the screen: the pointer over another window of ours
  // than the one holding the capture is outside that one, wherever the compositor put the two.
  if (capture_ && top && top != capture_->TopLevel() && Screen::IsWayland()) {
    const Rect away = capture_->TopLevel()->WindowRect();
    screen = {away.left - 1, away.top - 1};
  }
  Window* target = capture_ ? capture_ : (top ? HitTest(top, screen) : nullptr);
  if (!target) return;

  uint32_t message = kMsgMouseMove;
  if (e.type != SDL_MOUSEMOTION) {
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    uint32_t bit = 0;
    switch (e.button.button) {
      case SDL_BUTTON_LEFT:
        message = down ? kMsgLButtonDown : kMsgLButtonUp;
        bit = kMouseLeft;
        break;
      case SDL_BUTTON_RIGHT:
        message = down ? kMsgRButtonDown : kMsgRButtonUp;
        bit = kMouseRight;
        break;
      case SDL_BUTTON_MIDDLE:
        message = down ? kMsgMButtonDown : kMsgMButtonUp;
        bit = kMouseMiddle;
        break;
      default:
        return;
    }
    mouseButtons_ = down ? (mouseButtons_ | bit) : (mouseButtons_ & ~bit);
    if (down && message != kMsgMButtonDown) {
      const uint32_t now = static_cast<uint32_t>(NowUs() / 1000);
      const bool twice = target == lastClickWindow_ && message == lastClickMessage_ &&
                         now - lastClickTime_ <= kDoubleClickMs &&
                         std::abs(screen.x - lastClickPoint_.x) <= kDoubleClickSlop &&
                         std::abs(screen.y - lastClickPoint_.y) <= kDoubleClickSlop;
      if (twice && (target->Class().style & kClassDblClks)) {
        message = message == kMsgLButtonDown ? kMsgLButtonDblClk : kMsgRButtonDblClk;
        lastClickWindow_ = nullptr;  // a third press starts over
      } else {
        lastClickWindow_ = target;
        lastClickMessage_ = message;
        lastClickTime_ = now;
        lastClickPoint_ = screen;
      }
    }
  }
  const Point client = target->ScreenToClient(screen);
  Message m;
  m.window = target;
  m.message = message;
  m.wParam = MouseFlagsNow(mouseButtons_);
  m.lParam = PackPoint(client.x, client.y);
  m.pt = screen;
  m.fromPointer = true;
  m.viaCapture = capture_ != nullptr;
  m.sdlWindowId = top ? sdlId : 0;
  PostMessage(m);
}

Window* App::HitTest(Window* top, Point screen) const {
  Window* w = top;
  for (;;) {
    const Point local = w->ScreenToClient(screen);
    Window* hit = nullptr;
    const auto& children = w->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (((*it)->Style() & kStyleVisible) && (*it)->WindowRect().Contains(local) &&
          !(*it)->IsMouseTransparent()) {
        hit = *it;
        break;
      }
    }
    // A disabled control takes no mouse input; its parent gets it.
    if (!hit || !hit->IsWindowEnabled()) return w;
    w = hit;
  }
}

}  // namespace plat
