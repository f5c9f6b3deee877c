// CCustomBackgroundDlg: the hidden holder of the user's own background pictures. At start-up
// it decodes up to ten pictures named in the settings file into textures of the view's GL
// context and reports each one it cannot take, in a message box for the first ten reports.
#pragma once
#include <string>

namespace plat {
class Window;
}

class CCustomBackgroundDlg {
 public:
  static constexpr int kMaxImages = 10;
  // Most message boxes one reading of the list shows; later reports go to standard error.
  static constexpr int kMaxBoxes = 10;
  // Mipmaps, rows flipped for GL, DXT compression where the driver has it, NTSC-safe colours.
  static constexpr unsigned int kTextureFlags = 178;

  // Shows a message box (owner, text, caption); plat::MessageBox::Show unless a test says.
  using MessageBoxFn = int (*)(plat::Window* owner, const std::string& text,
                               const std::string& caption);

  explicit CCustomBackgroundDlg(MessageBoxFn messageBox = nullptr);
  CCustomBackgroundDlg(const CCustomBackgroundDlg&) = delete;
  CCustomBackgroundDlg& operator=(const CCustomBackgroundDlg&) = delete;

  // Remembers the parent whose top-level window owns the boxes, then runs OnInitDialog. The
  // parent's GL context must be current.
  bool Create(plat::Window* parent);
  bool OnInitDialog();
  void LoadImageList();
  void AddImage(const std::string& path);

  // Textures of the loaded pictures in load order; 0 marks an empty entry. They stay until the
  // GL context goes.
  unsigned int m_texImages[kMaxImages] = {};
  int m_nImageCount = 0;

 private:
  void Report(const std::string& text);

  plat::Window* m_pParent = nullptr;
  MessageBoxFn m_pfnMessageBox;
  int m_nBoxesShown = 0;
};
