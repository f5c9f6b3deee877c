// plat::Dialog: building from the template, attaching control objects, the keyboard
// interface (Escape, Return, Tab) and the modal and modeless lifetimes.
#include "platform/toolkit/dialog.h"

#include <algorithm>

#include "platform/toolkit/app.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/control_style.h"
#include "platform/toolkit/list_view.h"
#include "platform/toolkit/static.h"

namespace plat {
namespace {

// Turns a template into a window with child controls, and gives it keyboard handling and two
// lifetimes. DoModal and Create both go through Build, which makes the window, then the plain
// controls, then calls OnInitDialog, where DoDataExchange may swap plain controls for other
// objects through AttachControl. Escape and Return become kMsgCommand messages, which OnCommand
// routes to OnOK or OnCancel; by default these reach EndDialog, which ends the modal loop or hides
// a modeless dialog. The template is held by pointer, so it must still exist when Build runs.
std::unique_ptr<Window> MakeControl(ControlClass kind) {
  switch (kind) {
    case ControlClass::kButton:
      return std::make_unique<Button>();
    case ControlClass::kStatic:
      return std::make_unique<Static>();
    case ControlClass::kListView:
      return std::make_unique<ListView>();
  }
  return nullptr;
}

bool IsPushButton(const Window* w) {
  const auto* button = dynamic_cast<const Button*>(w);
  if (!button) return false;
  // The type is a number, not a set of flags: kButtonAutoCheckBox (0x3) shares a bit with
  // kButtonDefPush (0x1), so it has to be masked and compared whole.
  const uint32_t type = button->GetButtonStyle() & kButtonTypeMask;
  return type == kButtonPush || type == kButtonDefPush;
}

}  // namespace

Dialog::Dialog(const DialogTemplate& tpl, Window* owner) : template_(&tpl), modalOwner_(owner) {}

// Destroys the window while plainControls_ and ownFont_, which it uses, still exist.
Dialog::~Dialog() { DestroyWindow(); }

bool Dialog::PreCreateWindow(CreateStruct& cs) {
  cs.wndClass.style |= kClassDblClks;
  cs.wndClass.cursor = CursorKind::kArrow;
  cs.wndClass.hasBackground = true;
  cs.wndClass.background = sys::kButtonFace;
  return Window::PreCreateWindow(cs);
}

bool Dialog::Build(Window* owner) {
  if (IsCreated()) return false;
  const DialogTemplate& t = *template_;
  FontDesc desc = Font::DialogFontDesc();
  // A size of 0 or the default size selects the shared dialog font; fontFamily counts only
  // together with a different size.
  if (t.fontPointSize > 0 && t.fontPointSize != desc.pointSize) {
    desc.pointSize = t.fontPointSize;
    if (t.fontFamily) desc.family = t.fontFamily;
    ownFont_ = Font(desc);
    dialogFont_ = &ownFont_;
  } else {
    dialogFont_ = &Font::DialogFont();
  }
  const Rect client = DialogUnitsToPixels(Rect{0, 0, t.cx, t.cy});
  // Other template bits are dropped, so a kStyleVisible there cannot show the dialog before its
  // controls exist.
  const uint32_t style = t.style & (kStyleCaption | kStyleSysMenu | kStyleBorder);
  if (!Window::Create(t.caption ? t.caption : "", style, client, owner, t.id)) return false;
  SetFont(dialogFont_, false);

  for (std::size_t i = 0; i < t.controlCount; ++i) {
    const ControlTemplate& c = t.controls[i];
    std::unique_ptr<Window> control = MakeControl(c.controlClass);
    const Rect box = DialogUnitsToPixels(Rect{c.x, c.y, c.x + c.cx, c.y + c.cy});
    // A control that cannot be made is skipped and the rest are still built, so lookups by id must
    // allow for null.
    if (!control || !control->Create(c.text ? c.text : "", c.style | kStyleChild, box, this, c.id))
      continue;
    control->SetFont(dialogFont_, false);
    plainControls_.push_back(std::move(control));
  }
  initialFocus_ = nullptr;
  // Cleared before OnInitDialog, because an EndDialog called from there sets it and DoModal reads
  // it afterwards.
  endedEarly_ = false;
  if (OnInitDialog()) {
    // Searched after OnInitDialog, so that the choice falls on attached objects and not on plain
    // controls they have replaced.
    for (Window* child : Children()) {
      if ((child->Style() & kStyleTabStop) && (child->Style() & kStyleVisible) &&
          child->IsWindowEnabled()) {
        initialFocus_ = child;
        break;
      }
    }
  }
  // OnInitDialog may have destroyed the window.
  return IsCreated();
}

bool Dialog::Create(Window* owner) {
  modal_ = false;
  return Build(owner);
}

int Dialog::DoModal() {
  App* app = App::Current();
  if (!app) return -1;
  modal_ = true;
  // A dialog given no owner belongs to the main window, as on the platform the dialogs were
  // written for: it stays above it and never lets a window manager put the main window
  // behind its panels.
  if (!Build(modalOwner_ ? modalOwner_ : app->MainWindow())) {
    modal_ = false;
    return -1;
  }
  // An EndDialog during OnInitDialog comes before there is a loop to end, so its result waits in
  // earlyResult_ and the showing and the loop are skipped.
  int result = earlyResult_;
  if (!endedEarly_) {
    CenterWindow();
    ShowWindow(ShowCommand::kShow);
    if (initialFocus_ && initialFocus_->IsCreated()) initialFocus_->SetFocus();
    result = app->RunModalLoop(*this);
  }
  modal_ = false;
  // Hiding first hands the activation back to the window that had it.
  ShowWindow(ShowCommand::kHide);
  DestroyWindow();
  return result;
}

void Dialog::EndDialog(int result) {
  // A modeless dialog drops the result and keeps its window, so it can be shown again.
  if (!modal_) {
    ShowWindow(ShowCommand::kHide);
    return;
  }
  endedEarly_ = true;
  earlyResult_ = result;
  if (App* app = App::Current()) app->EndModalLoop(*this, result);
}

// An override that skips this version gets no DoDataExchange unless it calls it itself; returning
// false leaves initialFocus_ null.
bool Dialog::OnInitDialog() {
  DoDataExchange();
  return true;
}

void Dialog::DoDataExchange() {}

void Dialog::OnOK() { EndDialog(kIdOk); }

void Dialog::OnCancel() { EndDialog(kIdCancel); }

void Dialog::OnClose() { OnCancel(); }

bool Dialog::AttachControl(Window& object, int id) {
  Window* plain = GetDlgItem(id);
  if (!plain || &object == plain || object.IsCreated()) return false;
  // The object is made while the plain control still exists, because its text, style and place are
  // read from it. Until the plain one goes, two children share the id.
  if (!object.Create(plain->Text(), plain->Style(), plain->WindowRect(), this, id,
                     plain->ExStyle()))
    return false;
  object.SetFont(plain->GetFont(), false);
  object.SwapZOrder(*plain);
  // Must be asked before DestroyWindow, after which the plain control can no longer be found
  // holding the focus.
  const bool hadFocus = GetFocus() == plain;
  if (initialFocus_ == plain) initialFocus_ = &object;
  plain->DestroyWindow();
  // Erasing the entry deletes the plain control, so `plain` must not be used after this. If the id
  // was held by an object attached earlier, nothing matches and that object stays with its owner.
  plainControls_.erase(
      std::remove_if(plainControls_.begin(), plainControls_.end(),
                     [plain](const std::unique_ptr<Window>& w) { return w.get() == plain; }),
      plainControls_.end());
  if (hadFocus) object.SetFocus();
  object.PreSubclassWindow();
  return true;
}

int Dialog::DefaultId() const {
  for (const Window* child : Children()) {
    const auto* button = dynamic_cast<const Button*>(child);
    if (button && (button->GetButtonStyle() & kButtonTypeMask) == kButtonDefPush)
      return child->Id();
  }
  return kIdOk;
}

void Dialog::SetDlgItemText(int id, const std::string& text) {
  if (Window* item = GetDlgItem(id)) item->SetText(text);
}

std::string Dialog::GetDlgItemText(int id) const {
  const Window* item = GetDlgItem(id);
  return item ? item->Text() : std::string();
}

void Dialog::MoveFocus(bool forward) {
  std::vector<Window*> stops;
  for (Window* child : Children()) {
    if ((child->Style() & kStyleTabStop) && (child->Style() & kStyleVisible) &&
        child->IsWindowEnabled())
      stops.push_back(child);
  }
  if (stops.empty()) return;
  auto at = std::find(stops.begin(), stops.end(), GetFocus());
  // With the focus on none of the stops, either direction goes to the first one.
  std::size_t next = 0;
  if (at != stops.end()) {
    const std::size_t i = static_cast<std::size_t>(at - stops.begin());
    // Adding the size first keeps the unsigned index from going below zero: with 3 stops, going
    // back from 0 gives (0 + 3 - 1) % 3 = 2.
    next = forward ? (i + 1) % stops.size() : (i + stops.size() - 1) % stops.size();
  }
  stops[next]->SetFocus();
}

bool Dialog::PreTranslateMessage(Message& msg) {
  if (msg.message != kMsgKeyDown || !IsSelfOrDescendant(msg.window)) return false;
  const uint32_t flags = static_cast<uint32_t>(msg.lParam);
  switch (msg.wParam) {
    case kKeyEscape:
      // A bare id leaves the code word 0, which is kButtonClicked, so OnCommand treats the key
      // like a click on Cancel.
      SendMessage(kMsgCommand, kIdCancel, 0);
      return true;
    case kKeyReturn: {
      Window* focus = GetFocus();
      int id = DefaultId();
      // A focused push button wins over the default one; a check box or an owner-drawn button does
      // not.
      if (focus && focus->Parent() == this && IsPushButton(focus)) id = focus->Id();
      Window* control = GetDlgItem(id);
      // A disabled target swallows Return. With no control of that id the command still goes out
      // with lParam 0, so Return reaches OnOK in a dialog without an OK button.
      if (control && !control->IsWindowEnabled()) return true;
      SendMessage(kMsgCommand, static_cast<uint64_t>(id), reinterpret_cast<int64_t>(control));
      return true;
    }
    case kKeyTab:
      MoveFocus(!(flags & kKeyFlagShift));
      return true;
    default:
      return false;
  }
}

bool Dialog::OnCommand(uint64_t wParam, int64_t lParam) {
  // The base class sees the command first, and what it handles never reaches OnOK or OnCancel from
  // here.
  if (Window::OnCommand(wParam, lParam)) return true;
  if (CommandCode(wParam) != kButtonClicked) return false;
  switch (CommandId(wParam)) {
    case kIdOk:
      OnOK();
      return true;
    case kIdCancel:
      OnCancel();
      return true;
    default:
      return false;
  }
}

}  // namespace plat
