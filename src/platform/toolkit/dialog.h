// plat::Dialog: a top-level window built from a DialogTemplate with its controls, run modally
// (DoModal: a nested loop until EndDialog) or created modeless and hidden (Create: no SDL
// window until it is shown, yet its timers and its controls' state work).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/draw2d/font.h"
#include "platform/toolkit/dialog_template.h"
#include "platform/toolkit/window.h"

namespace plat {

class Dialog : public Window {
 public:
  static constexpr int kIdOk = 1;
  static constexpr int kIdCancel = 2;

  explicit Dialog(const DialogTemplate& tpl, Window* owner = nullptr);
  ~Dialog() override;

  // Builds the dialog, shows it centred on the screen and runs a nested loop until
  // EndDialog; returns EndDialog's result, or -1 when the dialog could not be made.
  int DoModal();
  // Builds the dialog hidden, owned by `owner` (a top-level window that dies with its
  // owner); false when it could not be made.
  bool Create(Window* owner);
  // Ends a modal dialog with `result`; hides a modeless one.
  void EndDialog(int result);

  Window* GetDlgItem(int id) const { return ChildById(id); }
  void SetDlgItemText(int id, const std::string& text);
  std::string GetDlgItemText(int id) const;
  // The command Return sends when the focus is not on a push button: the first control that
  // is a default push button now, else kIdOk.
  int DefaultId() const;

  bool PreTranslateMessage(Message& msg) override;
  bool OnCommand(uint64_t wParam, int64_t lParam) override;

 protected:
  // After the controls exist: runs DoDataExchange. True gives the focus to the first
  // control with a tab stop when the dialog is shown.
  virtual bool OnInitDialog();
  // Attaches the dialog's control objects (AttachControl) to their ids.
  virtual void DoDataExchange();
  virtual void OnOK();
  virtual void OnCancel();
  // `object` takes over the control `id`: it is made with the control's text, style, place,
  // font and z-order, the plain control goes, and object.PreSubclassWindow runs. The object
  // must be of the control's class and outlive the dialog's window.
  bool AttachControl(Window& object, int id);

  bool PreCreateWindow(CreateStruct& cs) override;
  void OnClose() override;

 private:
  bool Build(Window* owner);
  void MoveFocus(bool forward);

  const DialogTemplate* template_;
  Window* modalOwner_;  // the owner DoModal builds the dialog with
  Font ownFont_;
  const Font* dialogFont_ = nullptr;
  std::vector<std::unique_ptr<Window>> plainControls_;
  Window* initialFocus_ = nullptr;
  bool modal_ = false;
  bool endedEarly_ = false;
  int earlyResult_ = 0;
};

}  // namespace plat
