// plat::Window: creation and destruction, the tree, geometry, painting state, focus, capture,
// timers and the WindowProc that turns messages into handlers.
#include "platform/toolkit/window.h"

#include <SDL.h>

#include <algorithm>

#include "platform/draw2d/dc.h"
#include "platform/toolkit/app.h"
#include "platform/toolkit/screen.h"

namespace plat {

// Keeps a tree of windows in which only the root has an SDL window and the children are rectangles
// inside it. Create links a window into the tree, ShowWindow has Realize make the SDL window of a
// root on first need, and DestroyWindow takes it all down again. State changes are announced
// through SendMessage, which runs WindowProc and the virtual handlers at once, so a handler may
// change or destroy the window in the middle of these methods. Focus, capture, timers and posted
// messages are kept by the current App, and calls to it are skipped when there is none.
Window::Window() = default;

// The derived part of the object is already gone here, so the Destroy message reaches Window's own
// handlers. A derived class that needs its OnDestroy override to run must call DestroyWindow
// earlier.
Window::~Window() { DestroyWindow(); }

bool Window::Create(const std::string& text, uint32_t style, const Rect& rect, Window* parent,
                    int id, uint32_t exStyle) {
  if (created_) return false;
  CreateStruct cs;
  cs.style = style;
  cs.exStyle = exStyle;
  cs.rect = rect;
  cs.parent = parent;
  cs.id = id;
  cs.text = text;
  // The hook may change any field of cs, so everything below reads cs and not the parameters.
  if (!PreCreateWindow(cs)) return false;
  if (cs.parent && !cs.parent->IsCreated()) return false;

  style_ = cs.style;
  exStyle_ = cs.exStyle;
  rect_ = cs.rect;
  // A window without kStyleChild is a top-level window even when it names a parent: that
  // window becomes its owner, which it stays above and dies with.
  if (cs.style & kStyleChild) {
    parent_ = cs.parent;
  } else {
    owner_ = cs.parent ? cs.parent->TopLevel() : nullptr;
  }
  id_ = cs.id;
  text_ = cs.text;
  class_ = cs.wndClass;
  // Set before the Create message, because OnCreate may make children and their Create refuses a
  // parent that is not created yet.
  created_ = true;
  if (parent_) {
    parent_->children_.push_back(this);
  } else if (App* app = App::Current()) {
    app->AddTopLevel(this);
  }

  // The message carries the address of the local cs, so a handler must not keep it after
  // returning.
  if (SendMessage(kMsgCreate, 0, reinterpret_cast<int64_t>(&cs)) == -1) {
    DestroyWindow();
    return false;
  }
  if (!created_) return false;  // OnCreate destroyed it
  SendSize();
  if (style_ & kStyleVisible) {
    if (parent_) {
      Invalidate();
    } else {
      // ShowWindow takes a set visible bit to mean already shown and would skip the ShowWindow
      // message and SDL_ShowWindow; clearing it makes this a real change from hidden to shown.
      style_ &= ~kStyleVisible;
      ShowWindow(ShowCommand::kShow);
    }
  }
  return true;
}

void Window::DestroyWindow() {
  // The second test stops re-entry: an OnDestroy handler that calls DestroyWindow again returns
  // here at once.
  if (!created_ || destroying_) return;
  destroying_ = true;
  SendMessage(kMsgDestroy);
  // Children go after their parent has seen its Destroy, topmost first.
  while (!children_.empty()) {
    Window* child = children_.back();
    child->DestroyWindow();
    // A child normally removes itself from children_ while it is destroyed. One that is already
    // being destroyed further up the call stack returns early and stays in the list, so it is
    // dropped here; otherwise the loop would never end.
    if (!children_.empty() && children_.back() == child) children_.pop_back();
  }
  if (App* app = App::Current()) {
    app->DestroyOwnedBy(this);
    app->RemoveWindow(this);
  }
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    if (parent_->IsWindowVisible()) parent_->Invalidate();
  }
  DestroyNative();
  parent_ = nullptr;
  owner_ = nullptr;
  lastFocus_ = nullptr;
  // With this cleared the same object can go through Create again.
  created_ = false;
  destroying_ = false;
  invalid_ = erase_ = focused_ = false;
}

void Window::DestroyNative() {
  if (!native_) return;
  SDL_DestroyWindow(native_);
  native_ = nullptr;
  glDrawable_ = false;
}

Window* Window::TopLevel() {
  Window* w = this;
  while (w->parent_) w = w->parent_;
  return w;
}

// Searches direct children only, from the bottom of the z-order up; with duplicate ids the lowest
// child wins.
Window* Window::ChildById(int id) const {
  for (Window* child : children_) {
    if (child->id_ == id) return child;
  }
  return nullptr;
}

// Climbs from w towards the root, so the cost is the depth of w and not the size of this subtree.
// A null w gives false.
bool Window::IsSelfOrDescendant(const Window* w) const {
  for (; w; w = w->parent_) {
    if (w == this) return true;
  }
  return false;
}

void Window::ModifyStyle(uint32_t remove, uint32_t add) {
  // Bits are removed before others are added, so a bit named in both ends up set.
  style_ = (style_ & ~remove) | add;
  if (native_ && !glDrawable_)
    SDL_SetWindowBordered(native_, (style_ & kStyleCaption) ? SDL_TRUE : SDL_FALSE);
}

void Window::ModifyStyleEx(uint32_t remove, uint32_t add) { exStyle_ = (exStyle_ & ~remove) | add; }

void Window::SetText(const std::string& text) {
  text_ = text;
  if (native_) SDL_SetWindowTitle(native_, text_.c_str());
  if (created_ && parent_) Invalidate();
}

void Window::SetFont(const Font* font, bool redraw) {
  font_ = font;
  if (redraw && created_ && parent_) Invalidate();
}

// The order of children_ is the z-order, so exchanging the two entries is the whole change;
// siblings between them keep their places. Windows with different parents, or no parent, are left
// alone.
void Window::SwapZOrder(Window& sibling) {
  if (!parent_ || sibling.parent_ != parent_ || &sibling == this) return;
  auto& list = parent_->children_;
  auto a = std::find(list.begin(), list.end(), this);
  auto b = std::find(list.begin(), list.end(), &sibling);
  if (a != list.end() && b != list.end()) std::iter_swap(a, b);
  if (IsWindowVisible()) parent_->Invalidate();
}

void Window::MoveWindow(const Rect& rect, bool repaint) {
  const bool resized = rect.Width() != rect_.Width() || rect.Height() != rect_.Height();
  const Rect old = rect_;
  // Stored before any message goes out, so that OnSize and whatever it calls already see the new
  // rectangle.
  rect_ = rect;
  if (!created_) return;
  if (native_) {
    SDL_SetWindowPosition(native_, rect.left, rect.top);
    if (resized) SDL_SetWindowSize(native_, rect.Width(), rect.Height());
  }
  if (resized) SendSize();
  if (repaint && IsWindowVisible()) {
    // The parent is repainted as well because the area the child has left shows the parent again.
    if (parent_ && (old.left != rect.left || old.top != rect.top || resized)) parent_->Invalidate();
    Invalidate();
  }
}

// Width and height travel packed in lParam like a mouse position, and WindowProc unpacks them as
// cx and cy.
void Window::SendSize() {
  SendMessage(kMsgSize, kSizeRestored, PackPoint(rect_.Width(), rect_.Height()));
}

// Centres in the parent's client area, over a visible owner, or else on the screen; each is in the
// same coordinates as rect_. In an area 800 wide a window 200 wide starts 300 from its left edge;
// one wider than the area sticks out on both sides.
void Window::CenterWindow() {
  Rect area = Screen::Bounds();
  if (parent_) {
    area = parent_->ClientRect();
  } else if (owner_ && owner_->IsWindowVisible()) {
    area = owner_->WindowRect();
  }
  const int x = area.left + (area.Width() - rect_.Width()) / 2;
  const int y = area.top + (area.Height() - rect_.Height()) / 2;
  Rect moved = rect_;
  moved.Offset(x - rect_.left, y - rect_.top);
  MoveWindow(moved);
}

Point Window::OffsetInTopLevel() const {
  Point p;
  // Stops before the root, whose left and top are a screen position and not an offset. A child at
  // (10, 20) in a pane at (5, 5) gives (15, 25).
  for (const Window* w = this; w && w->parent_; w = w->parent_) {
    p.x += w->rect_.left;
    p.y += w->rect_.top;
  }
  return p;
}

Point Window::ClientToScreen(Point p) const {
  const Window* top = this;
  while (top->parent_) top = top->parent_;
  const Point o = OffsetInTopLevel();
  // Adds the root's screen position that OffsetInTopLevel leaves out. With the offset (15, 25) and
  // the root at (100, 50), client point (1, 1) becomes (116, 76).
  return {p.x + o.x + top->rect_.left, p.y + o.y + top->rect_.top};
}

Point Window::ScreenToClient(Point p) const {
  const Point origin = ClientToScreen(Point{});
  return {p.x - origin.x, p.y - origin.y};
}

Rect Window::ClientToScreen(const Rect& r) const {
  const Point o = ClientToScreen(Point{});
  Rect out = r;
  out.Offset(o.x, o.y);
  return out;
}

Rect Window::ScreenToClient(const Rect& r) const {
  const Point o = ClientToScreen(Point{});
  Rect out = r;
  out.Offset(-o.x, -o.y);
  return out;
}

bool Window::Realize(bool openGl) {
  if (!created_ || parent_) return false;
  // A second call is harmless, but the kind is fixed once the SDL window exists: asking for the
  // other kind fails and leaves the window as it is.
  if (native_) return glDrawable_ == openGl;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  native_ = CreateNativeWindow(openGl);
  if (!native_) return false;
  glDrawable_ = openGl;
  // A window manager keeps an owned window above its owner only when it knows the owner; and
  // it keeps a full-screen owner above its panels while the owned window has the focus.
  if (owner_ && owner_->native_) SDL_SetWindowModalFor(native_, owner_->native_);
  // The SDL window may have been placed or sized otherwise than asked (screen edges).
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(native_, &x, &y);
  SDL_GetWindowSize(native_, &w, &h);
  // OnSize runs again only when the size differs from the one already announced, so the layout
  // follows the real window.
  const bool resized = w != rect_.Width() || h != rect_.Height();
  rect_ = {x, y, x + w, y + h};
  if (resized) SendSize();
  return true;
}

SDL_Window* Window::CreateNativeWindow(bool openGl) {
  uint32_t flags = SDL_WINDOW_HIDDEN;
  // On Wayland SDL keeps a window's surface in a GL renderer of its own, which makes a window
  // that is not a GL one again (a new toplevel, without its parent) the first time it paints.
  if (openGl || Screen::IsWayland()) flags |= SDL_WINDOW_OPENGL;
  // SDL 2.26 makes its menus and tooltips xdg popups on Wayland, with a positioner that lacks
  // the size and anchor every compositor requires: the compositor ends the connection at once.
  // There they are borderless windows of their owner instead, which the compositor shows above
  // it (over a full-screen owner too) where it chooses.
  const bool popup = exStyle_ & (kExStylePopupMenu | kExStyleToolTip);
  if (popup && Screen::IsWayland()) {
    flags |= SDL_WINDOW_BORDERLESS;
  } else if (exStyle_ & kExStylePopupMenu) {
    flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_BORDERLESS;
  } else if (exStyle_ & kExStyleToolTip) {
    flags |= SDL_WINDOW_TOOLTIP | SDL_WINDOW_BORDERLESS;
  } else if (!(style_ & kStyleCaption)) {
    flags |= SDL_WINDOW_BORDERLESS;
  }
  if (exStyle_ & kExStyleTopmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  const int w = std::max(1, rect_.Width());
  const int h = std::max(1, rect_.Height());
  return SDL_CreateWindow(text_.c_str(), rect_.left, rect_.top, w, h, flags);
}

// Children share the root's surface. SDL makes a window's surface invalid when the window is
// resized, so fetch it for each painting and do not keep the pointer.
SDL_Surface* Window::PaintSurface() {
  Window* top = TopLevel();
  if (!top->native_ || top->glDrawable_) return nullptr;
  return SDL_GetWindowSurface(top->native_);
}

void Window::ShowWindow(ShowCommand cmd) {
  if (!created_) return;
  const bool show = cmd != ShowCommand::kHide;
  const bool wasVisible = (style_ & kStyleVisible) != 0;
  if (parent_) {
    // A child already in the wanted state needs nothing. A top-level window that is already
    // visible goes on below, since it may still have to be maximised or activated.
    if (show == wasVisible) return;
    style_ = show ? (style_ | kStyleVisible) : (style_ & ~kStyleVisible);
    SendMessage(kMsgShowWindow, show ? 1 : 0);
    // Keyboard input must not stay with a window that cannot be seen, so the focus moves to the
    // parent when it lies anywhere in the hidden subtree.
    if (!show && GetFocus() && IsSelfOrDescendant(GetFocus())) parent_->SetFocus();
    (show ? this : parent_)->Invalidate();
    return;
  }
  App* app = App::Current();
  if (!show) {
    if (!wasVisible) return;
    style_ &= ~kStyleVisible;
    SendMessage(kMsgShowWindow, 0);
    if (native_) SDL_HideWindow(native_);
    if (app) app->Deactivate(this);
    return;
  }
  style_ |= kStyleVisible;
  // Passing the current kind accepts an SDL window that exists, GL or not; one that does not exist
  // yet is made as a software window, because glDrawable_ is false until then.
  if (!Realize(glDrawable_)) return;
  if (!wasVisible) {
    SendMessage(kMsgShowWindow, 1);
    SDL_ShowWindow(native_);
    // A Wayland toplevel exists from its show on, and a new one with every show: only then can
    // it name its owner's as its parent (Realize's call could not).
    if (owner_ && owner_->native_ && Screen::IsWayland())
      SDL_SetWindowModalFor(native_, owner_->native_);
    Invalidate();
  }
  if (cmd == ShowCommand::kShowMaximized && !glDrawable_) SDL_MaximizeWindow(native_);
  // Popup menus and tooltips are not activated whatever the command says, so showing one does not
  // activate it over the window being worked in.
  const bool activates =
      cmd != ShowCommand::kShowNoActivate && !(exStyle_ & (kExStylePopupMenu | kExStyleToolTip));
  if (activates && app) app->Activate(this);
}

bool Window::IsWindowVisible() const {
  for (const Window* w = this; w; w = w->parent_) {
    if (!w->created_ || !(w->style_ & kStyleVisible)) return false;
    // The visible bit alone is not enough for the root: without an SDL window nothing is on the
    // screen.
    if (!w->parent_ && !w->native_) return false;
  }
  return true;
}

void Window::EnableWindow(bool enable) {
  if (enable == IsWindowEnabled()) return;
  if (enable) {
    style_ &= ~kStyleDisabled;
  } else {
    // Disabling also gives up focus and capture held anywhere in the subtree. A top-level window
    // has no parent to hand the focus to, so there the focus stays.
    style_ |= kStyleDisabled;
    if (GetFocus() && IsSelfOrDescendant(GetFocus()) && parent_) parent_->SetFocus();
    if (GetCapture() && IsSelfOrDescendant(GetCapture())) ReleaseCapture();
  }
  if (created_) Invalidate();
}

Window* Window::SetFocus() {
  Window* old = GetFocus();
  if (App* app = App::Current()) app->SetFocus(this);
  return old;
}

Window* Window::GetFocus() {
  App* app = App::Current();
  return app ? app->focus_ : nullptr;
}

Window* Window::SetCapture() {
  Window* old = GetCapture();
  if (App* app = App::Current()) app->SetCapture(this);
  return old;
}

void Window::ReleaseCapture() {
  if (App* app = App::Current()) app->SetCapture(nullptr);
}

Window* Window::GetCapture() {
  App* app = App::Current();
  return app ? app->capture_ : nullptr;
}

void Window::Invalidate(bool erase) {
  if (!created_) return;
  invalid_ = true;
  // An erase request sticks until Validate: Invalidate(true) followed by Invalidate(false) still
  // erases.
  erase_ = erase_ || erase;
  // Children are painted over their parent, so they are painted again after it.
  for (Window* child : children_) {
    // Hidden children are skipped; ShowWindow invalidates a child when it becomes visible.
    if (child->style_ & kStyleVisible) child->Invalidate(erase);
  }
}

void Window::Validate() { invalid_ = erase_ = false; }

void Window::UpdateWindow() {
  if (!created_) return;
  // Hands over the tree from the root, not just this window.
  if (App* app = App::Current()) app->PaintTree(TopLevel());
}

bool Window::SetTimer(uintptr_t id, uint32_t periodMs) {
  App* app = App::Current();
  if (!app || !created_) return false;
  app->Queue().Timers().Set(this, id, periodMs, app->NowUs());
  return true;
}

bool Window::KillTimer(uintptr_t id) {
  App* app = App::Current();
  return app && app->Queue().Timers().Kill(this, id);
}

// Calls WindowProc directly, without the queue or PreTranslateMessage, so the handler has finished
// and its result is known on return. It works without an App.
int64_t Window::SendMessage(uint32_t message, uint64_t wParam, int64_t lParam) {
  Message msg;
  msg.window = this;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  return WindowProc(msg);
}

// The message is handled later, so a pointer packed into wParam or lParam must stay valid until
// then. Fails without an App or before Create.
bool Window::PostMessage(uint32_t message, uint64_t wParam, int64_t lParam) {
  App* app = App::Current();
  if (!app || !created_) return false;
  Message msg;
  msg.window = this;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  app->PostMessage(msg);
  return true;
}

bool Window::PreTranslateMessage(Message&) { return false; }

bool Window::PreCreateWindow(CreateStruct&) { return true; }

int64_t Window::WindowProc(const Message& msg) {
  // These values are unpacked once for all messages, and each case uses only those that mean
  // something for it; for Create, lParam is really a pointer and pt is meaningless.
  const Point pt = UnpackPoint(msg.lParam);
  const uint32_t key = static_cast<uint32_t>(msg.wParam);
  // The low 16 bits of lParam are the repeat count and the rest are flags: 0x00020003 gives repeat
  // 3 and keyFlags 0x00020000.
  const uint32_t repeat = static_cast<uint32_t>(msg.lParam & 0xFFFF);
  const uint32_t keyFlags = static_cast<uint32_t>(msg.lParam) & ~0xFFFFu;
  const uint32_t mouseFlags = static_cast<uint32_t>(msg.wParam);
  switch (msg.message) {
    case kMsgCreate:
      // The handler's result goes back to Create, which undoes the window on -1.
      return OnCreate(*reinterpret_cast<const CreateStruct*>(msg.lParam));
    case kMsgDestroy:
      OnDestroy();
      return 0;
    case kMsgSize:
      OnSize(static_cast<uint32_t>(msg.wParam), pt.x, pt.y);
      return 0;
    case kMsgPaint:
      OnPaint();
      return 0;
    case kMsgEraseBkgnd:
      return OnEraseBkgnd() ? 1 : 0;
    case kMsgTimer:
      OnTimer(static_cast<uintptr_t>(msg.wParam));
      return 0;
    case kMsgClose:
      OnClose();
      return 0;
    case kMsgActivate:
      OnActivate(static_cast<uint32_t>(msg.wParam), reinterpret_cast<Window*>(msg.lParam), false);
      return 0;
    case kMsgSetFocus:
      OnSetFocus(reinterpret_cast<Window*>(msg.wParam));
      return 0;
    case kMsgKillFocus:
      OnKillFocus(reinterpret_cast<Window*>(msg.wParam));
      return 0;
    case kMsgSetCursor:
      return OnSetCursor(reinterpret_cast<Window*>(msg.wParam), static_cast<uint32_t>(msg.lParam))
                 ? 1
                 : 0;
    case kMsgCaptureChanged:
      // The other window comes in lParam here but in wParam for the two focus messages, so a
      // sender has to match the message.
      OnCaptureChanged(reinterpret_cast<Window*>(msg.lParam));
      return 0;
    case kMsgShowWindow:
      OnShowWindow(msg.wParam != 0);
      return 0;
    case kMsgCommand:
      return OnCommand(msg.wParam, msg.lParam) ? 1 : 0;
    case kMsgKeyDown:
      OnKeyDown(key, repeat, keyFlags);
      return 0;
    case kMsgKeyUp:
      OnKeyUp(key, repeat, keyFlags);
      return 0;
    case kMsgChar:
      OnChar(key, repeat, keyFlags);
      return 0;
    case kMsgMouseMove:
      OnMouseMove(mouseFlags, pt);
      return 0;
    case kMsgLButtonDown:
      OnLButtonDown(mouseFlags, pt);
      return 0;
    case kMsgLButtonUp:
      OnLButtonUp(mouseFlags, pt);
      return 0;
    case kMsgLButtonDblClk:
      OnLButtonDblClk(mouseFlags, pt);
      return 0;
    case kMsgRButtonDown:
      OnRButtonDown(mouseFlags, pt);
      return 0;
    case kMsgRButtonUp:
      OnRButtonUp(mouseFlags, pt);
      return 0;
    case kMsgRButtonDblClk:
      OnRButtonDblClk(mouseFlags, pt);
      return 0;
    // Unknown messages are dropped with 0. A derived class handles its own in a WindowProc
    // override and passes the rest on to this one.
    default:
      return 0;
  }
}

int Window::OnCreate(const CreateStruct&) { return 0; }
void Window::OnDestroy() {}
void Window::OnSize(uint32_t, int, int) {}
void Window::OnPaint() {}

bool Window::OnEraseBkgnd() {
  // False tells the sender that nothing was filled, as happens without a class background or,
  // below, without a software surface.
  if (!class_.hasBackground) return false;
  SDL_Surface* surface = PaintSurface();
  if (!surface) return false;
  const Point o = OffsetInTopLevel();
  // The surface belongs to the root, so the fill starts at this window's offset in it and not at
  // (0, 0).
  SDL_Rect r{o.x, o.y, rect_.Width(), rect_.Height()};
  const uint32_t c = class_.background;
  // Colours are packed as 0xRRGGBB: 0xFFCC00 splits into red 0xFF, green 0xCC and blue 0x00, which
  // SDL maps to the surface's own pixel format.
  SDL_FillRect(surface, &r,
               SDL_MapRGB(surface->format, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
  return true;
}

void Window::OnTimer(uintptr_t) {}
void Window::OnClose() { DestroyWindow(); }

void Window::OnActivate(uint32_t state, Window*, bool minimized) {
  if (state == kActivateInactive || minimized) return;
  // The remembered focus is used only while that window is still created and inside this tree;
  // otherwise this window takes the focus itself.
  Window* target =
      lastFocus_ && lastFocus_->IsCreated() && IsSelfOrDescendant(lastFocus_) ? lastFocus_ : this;
  target->SetFocus();
}

void Window::OnSetFocus(Window*) {}
void Window::OnKillFocus(Window*) {}
void Window::OnCaptureChanged(Window*) {}

bool Window::OnSetCursor(Window* hit, uint32_t mouseMessage) {
  // Each parent asks its own parent first, so the outermost ancestor gets the first say. By
  // default an ancestor that was not hit declines, and the window under the pointer sets its
  // cursor.
  if (parent_ && parent_->SendMessage(kMsgSetCursor, reinterpret_cast<uint64_t>(hit), mouseMessage))
    return true;
  if (hit != this || class_.cursor == CursorKind::kNone) return false;
  Cursor::Set(class_.cursor);
  return true;
}

void Window::OnShowWindow(bool) {}
void Window::OnKeyDown(uint32_t, uint32_t, uint32_t) {}
void Window::OnKeyUp(uint32_t, uint32_t, uint32_t) {}
void Window::OnChar(uint32_t, uint32_t, uint32_t) {}
void Window::OnMouseMove(uint32_t, Point) {}
void Window::OnLButtonDown(uint32_t, Point) {}
void Window::OnLButtonUp(uint32_t, Point) {}
void Window::OnLButtonDblClk(uint32_t, Point) {}
void Window::OnRButtonDown(uint32_t, Point) {}
void Window::OnRButtonUp(uint32_t, Point) {}
void Window::OnRButtonDblClk(uint32_t, Point) {}

bool Window::OnCommand(uint64_t wParam, int64_t lParam) {
  Window* control = reinterpret_cast<Window*>(lParam);
  // Only a direct child gets its notification back first. A command without a control has a null
  // lParam and goes straight to OnCmdMsg.
  if (control && control->parent_ == this && control->OnReflectedCommand(CommandCode(wParam)))
    return true;
  return OnCmdMsg(CommandId(wParam), CommandCode(wParam));
}

bool Window::OnCmdMsg(uint32_t, uint32_t) { return false; }

bool Window::OnReflectedCommand(uint32_t) { return false; }

Brush Window::OnCtlColor(Dc& dc, Window* control, uint32_t ctlType) {
  Brush brush;
  // A control that answers for itself must have set the dc's colours as well, since the defaults
  // below are then skipped.
  if (control && control->CtlColor(dc, ctlType, &brush)) return brush;
  const Colour face = class_.hasBackground ? class_.background : sys::kButtonFace;
  dc.SetTextColour(sys::kWindowText);
  // The same colour serves as text background and brush, so text drawn with an opaque background
  // blends into the control.
  dc.SetBackColour(face);
  return Brush::Solid(face);
}

bool Window::CtlColor(Dc&, uint32_t, Brush*) { return false; }

void Window::PreSubclassWindow() {}

}  // namespace plat
