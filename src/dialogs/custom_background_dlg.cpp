// CCustomBackgroundDlg: the picture list read from the settings file and its textures.
#include "dialogs/custom_background_dlg.h"

#include "assets/picture_decoder.h"
#include "dialogs/indexed_list.h"
#include "dialogs/picture_texture.h"
#include "platform/os/log.h"
#include "platform/toolkit/message_box.h"
#include "res/app_strings.h"
#include "settings/settings_file.h"

namespace {
constexpr const char* kSection = "Custom Images";
}  // namespace

CCustomBackgroundDlg::CCustomBackgroundDlg(MessageBoxFn messageBox)
    : m_pfnMessageBox(messageBox ? messageBox : &plat::MessageBox::Show) {}

bool CCustomBackgroundDlg::Create(plat::Window* parent) {
  m_pParent = parent;
  return OnInitDialog();
}

bool CCustomBackgroundDlg::OnInitDialog() {
  LoadImageList();
  return true;
}

void CCustomBackgroundDlg::LoadImageList() {
  for (unsigned int& texture : m_texImages) texture = 0;
  m_nImageCount = 0;
  m_nBoxesShown = 0;
  SettingsFile file;
  const int count = file.ReadInt(kSection, "ImageSum");
  for (const std::string& path : ReadIndexedList(file, kSection, "ImageList", count)) {
    AddImage(path);
  }
}

void CCustomBackgroundDlg::AddImage(const std::string& path) {
  const int k = m_nImageCount;
  if (k >= kMaxImages) {
    Report("The maximum number of background is: " + std::to_string(k));
    return;
  }
  DecodedPicture picture;
  unsigned int texture = 0;
  if (DecodePictureFile(path, picture)) texture = CreatePictureTexture(picture, kTextureFlags);
  if (texture == 0) {
    Report("(" + path + ")" + "image loading error.");
    return;
  }
  m_texImages[k] = texture;
  m_nImageCount = k + 1;
}

void CCustomBackgroundDlg::Report(const std::string& text) {
  // Each box holds the start until it is answered, and a damaged count can name thousands of
  // pictures that are not there: past the tenth box the reports are only written down.
  if (m_nBoxesShown >= kMaxBoxes) {
    plat::Log("%s", text.c_str());
    return;
  }
  ++m_nBoxesShown;
  // A box without a caption of its own carries the application's name.
  m_pfnMessageBox(m_pParent ? m_pParent->TopLevel() : nullptr, text, res::kAppName);
}
