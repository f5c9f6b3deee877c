// plat::Window: a window with a parent, children, rectangle, styles, text, focus, capture and
// timers, whose WindowProc turns messages into virtual handlers. A top-level window is an SDL
// window (made when it is first shown or given a GL drawable); a child is a rectangle in it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw2d/rect.h"
#include "platform/toolkit/create_struct.h"
#include "platform/toolkit/message.h"

struct SDL_Window;
struct SDL_Surface;

namespace plat {

class Dc;
class Font;
struct Brush;

// What kind of control asks its parent for colours (OnCtlColor).
enum CtlColorType : uint32_t { kCtlColorStatic, kCtlColorButton, kCtlColorListBox };

enum class ShowCommand { kHide, kShow, kShowNormal, kShowMaximized, kShowNoActivate };

class Window {
 public:
  Window();
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Runs PreCreateWindow, then OnCreate (-1 there undoes the creation), then OnSize.
  // With kStyleChild the window is a rectangle in `parent`; without it, it is a top-level
  // window (an SDL window once shown) that `parent`'s top-level window owns. A top-level window
  // is shown at once if kStyleVisible is set.
  bool Create(const std::string& text, uint32_t style, const Rect& rect, Window* parent, int id,
              uint32_t exStyle = 0);
  // OnDestroy for this window, then its children, then the windows it owns; frees its timers,
  // queued messages, focus, capture and SDL window. The C++ object stays (whoever made it
  // frees it).
  void DestroyWindow();
  bool IsCreated() const { return created_; }

  // Tree.
  Window* Parent() const { return parent_; }
  Window* Owner() const { return owner_; }  // top-level windows only
  bool IsTopLevel() const { return created_ && !parent_; }
  Window* TopLevel();
  const std::vector<Window*>& Children() const { return children_; }
  Window* ChildById(int id) const;
  // True when `w` is this window or lies below it.
  bool IsSelfOrDescendant(const Window* w) const;

  // Attributes.
  int Id() const { return id_; }
  uint32_t Style() const { return style_; }
  uint32_t ExStyle() const { return exStyle_; }
  void ModifyStyle(uint32_t remove, uint32_t add);
  void ModifyStyleEx(uint32_t remove, uint32_t add);
  const WindowClass& Class() const { return class_; }
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  // The font the window draws its text with; null for the system font. The font must
  // outlive its use.
  void SetFont(const Font* font, bool redraw = true);
  const Font* GetFont() const { return font_; }

  // Geometry. WindowRect is in the parent's client pixels (screen pixels for a top-level
  // window); the client area is the whole window.
  Rect WindowRect() const { return rect_; }
  Rect ClientRect() const { return {0, 0, rect_.Width(), rect_.Height()}; }
  void MoveWindow(const Rect& rect, bool repaint = true);
  void CenterWindow();
  Point ClientToScreen(Point p) const;
  Point ScreenToClient(Point p) const;
  Rect ClientToScreen(const Rect& r) const;
  Rect ScreenToClient(const Rect& r) const;
  // Where this window's client origin lies in its top-level window's client area.
  Point OffsetInTopLevel() const;
  // Trades places with a sibling in the z-order (and so in painting and tab order).
  void SwapZOrder(Window& sibling);
  // True when the mouse goes through this window to the one below (a plain static text).
  virtual bool IsMouseTransparent() const { return false; }

  // Visibility and input.
  void ShowWindow(ShowCommand cmd);
  bool IsWindowVisible() const;  // this window and every ancestor are visible
  void EnableWindow(bool enable);
  bool IsWindowEnabled() const { return !(style_ & kStyleDisabled); }
  Window* SetFocus();  // returns the window that had the focus
  static Window* GetFocus();
  Window* SetCapture();  // returns the window that had the capture
  static void ReleaseCapture();
  static Window* GetCapture();

  // Painting: an invalidated window (and every child in it) gets Paint when the queue is
  // otherwise empty; UpdateWindow paints it at once.
  void Invalidate(bool erase = true);
  void Validate();
  bool NeedsPaint() const { return invalid_; }
  bool NeedsErase() const { return erase_; }
  void UpdateWindow();

  // Timers: see TimerQueue for the pacing. Setting an existing id restarts it.
  bool SetTimer(uintptr_t id, uint32_t periodMs);
  bool KillTimer(uintptr_t id);

  // Messages.
  int64_t SendMessage(uint32_t message, uint64_t wParam = 0, int64_t lParam = 0);
  bool PostMessage(uint32_t message, uint64_t wParam = 0, int64_t lParam = 0);
  virtual int64_t WindowProc(const Message& msg);
  // Called for every message of this window and of its descendants before dispatch; true
  // when the message was handled and must not be dispatched.
  virtual bool PreTranslateMessage(Message& msg);
  // A command (menu item, control notification): true when handled. The default offers it to
  // OnCmdMsg.
  virtual bool OnCommand(uint64_t wParam, int64_t lParam);
  // Command routing (id, notification code): true when some target handled it.
  virtual bool OnCmdMsg(uint32_t id, uint32_t code);
  // A control's notification reflected back to the control itself before its parent sees it
  // (the default OnCommand offers it); true when the control handled it.
  virtual bool OnReflectedCommand(uint32_t code);
  // A control about to paint asks its parent for its colours: the parent may set the text
  // and background colours of dc and returns the brush for the control's background. The
  // default first offers the control its own CtlColor, else uses the parent's background.
  virtual Brush OnCtlColor(Dc& dc, Window* control, uint32_t ctlType);
  // The control's own answer to OnCtlColor (reflected); true when it set the colours.
  virtual bool CtlColor(Dc& dc, uint32_t ctlType, Brush* brush);
  // Called when a dialog attaches this object to one of its controls (after the control
  // window exists, before the dialog's initialisation goes on).
  virtual void PreSubclassWindow();

  // SDL side of a top-level window (null for a child, or before it is made).
  SDL_Window* NativeWindow() const { return native_; }
  bool HasGlDrawable() const { return glDrawable_; }
  // The software surface a child or a software top-level window paints into (null for a GL
  // window or before the SDL window exists). Paint it through OffsetInTopLevel().
  SDL_Surface* PaintSurface();
  // Makes the SDL window of this top-level window now; `openGl` gives it a GL drawable. SDL GL
  // attributes must be set before. False when SDL refused, or when it exists with another kind.
  bool Realize(bool openGl);

 protected:
  virtual bool PreCreateWindow(CreateStruct& cs);
  // Makes the SDL window for Realize; a derived top-level window may choose other flags.
  virtual SDL_Window* CreateNativeWindow(bool openGl);

  // Handlers; the defaults do the default processing.
  virtual int OnCreate(const CreateStruct& cs);
  virtual void OnDestroy();
  virtual void OnSize(uint32_t type, int cx, int cy);
  virtual void OnPaint();
  virtual bool OnEraseBkgnd();  // fills with the class background when it has one
  virtual void OnTimer(uintptr_t id);
  virtual void OnClose();                                                  // destroys the window
  virtual void OnActivate(uint32_t state, Window* other, bool minimized);  // takes the focus
  virtual void OnSetFocus(Window* oldFocus);
  virtual void OnKillFocus(Window* newFocus);
  virtual void OnCaptureChanged(Window* newCapture);
  // Offers the message to the parent first, then shows the class cursor over the client area.
  virtual bool OnSetCursor(Window* hit, uint32_t mouseMessage);
  virtual void OnShowWindow(bool show);
  virtual void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags);
  virtual void OnKeyUp(uint32_t key, uint32_t repeat, uint32_t flags);
  virtual void OnChar(uint32_t ch, uint32_t repeat, uint32_t flags);
  virtual void OnMouseMove(uint32_t flags, Point pt);
  virtual void OnLButtonDown(uint32_t flags, Point pt);
  virtual void OnLButtonUp(uint32_t flags, Point pt);
  virtual void OnLButtonDblClk(uint32_t flags, Point pt);
  virtual void OnRButtonDown(uint32_t flags, Point pt);
  virtual void OnRButtonUp(uint32_t flags, Point pt);
  virtual void OnRButtonDblClk(uint32_t flags, Point pt);

 private:
  friend class App;
  void SetFocusState(bool focused) { focused_ = focused; }
  void DestroyNative();
  void SendSize();

  bool created_ = false;
  bool destroying_ = false;
  Window* parent_ = nullptr;
  Window* owner_ = nullptr;
  std::vector<Window*> children_;  // bottom to top
  int id_ = 0;
  uint32_t style_ = 0;
  uint32_t exStyle_ = 0;
  WindowClass class_;
  std::string text_;
  const Font* font_ = nullptr;
  Rect rect_;
  bool invalid_ = false;
  bool erase_ = false;
  bool focused_ = false;
  Window* lastFocus_ = nullptr;  // a top-level window's focus to restore on activation
  SDL_Window* native_ = nullptr;
  bool glDrawable_ = false;
};

}  // namespace plat
