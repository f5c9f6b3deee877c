// The spine of the aquarium: the one-time build of the scene, the drawing order of one frame,
// and the scene box that every piece is measured against.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <new>
#include <string>

#include "app/aquarium_view.h"
#include "assets/packed_resource.h"
#include "assets/texture.h"
#include "assets/windows_folder.h"
#include "dialogs/custom_background_dlg.h"
#include "dialogs/custom_music_dlg.h"
#include "platform/cursor.h"
#include "platform/folders.h"
#include "platform/gl_context.h"
#include "platform/message_box.h"
#include "platform/screen.h"
#include "res/app_strings.h"
#include "res/resource_ids.h"
#include "scene/backdrop.h"
#include "scene/background.h"
#include "scene/bubbles.h"
#include "scene/help_text.h"
#include "settings/settings.h"

namespace {

constexpr int kWarmupFrames = 50;  // fish join one per frame up to this many
constexpr int kCursorIdleFrames = 100;
constexpr int kFishTextures = 12;  // textures tried; the program carries res::kFishPictureCount

// Light 1. The frame rewrites the colour of ambient and diffuse; alpha stays 1.
float g_lightAmbient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
float g_lightDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const float kLightPosition[4] = {1000.0f, -1000.0f, 1000.0f, 1.0f};
const float kFogColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};

struct ScreenHalfWidth {
  int width, height, halfWidth;
};
// The screens the scene was laid out for.
const ScreenHalfWidth kScreenTable[] = {
    {800, 600, 29},  {1024, 768, 29}, {1280, 960, 29},  {1280, 1024, 29},
    {1440, 900, 35}, {1600, 900, 38}, {1680, 1050, 34},
};

// Unpacks a built-in picture, loads it with `load` and deletes both files at once.
void LoadBuiltInPicture(int id, const std::string& folder, const std::string& name,
                        void (*load)(const std::string&, unsigned int&), unsigned int& texture) {
  ExtractPackedResource(id, folder, name);
  load(folder + name + ".bmp", texture);
  DeleteFileAt(folder + name + ".ad");
  DeleteFileAt(folder + name + ".bmp");
}

}  // namespace

SceneBox SceneBoxForScreen(int width, int height) {
  int halfWidth = 0;
  int halfHeight = 21;
  bool listed = false;
  for (const ScreenHalfWidth& s : kScreenTable) {
    if (s.width == width && s.height == height) {
      halfWidth = s.halfWidth;
      listed = true;
    }
  }
  if (!listed) {
    // Other screens keep the look of the listed ones, where the backdrop sheet covers the
    // view: the frustum holds 0.4 on the shorter side, so at the sheet's depth (83 units in
    // front of the camera) a landscape view is 0.4 * 83 * aspect wide on each side, and the
    // half-width is chosen so the widened box reaches that edge (29 at 4:3, 34 at 16:10, 40
    // at 16:9 where the listed 1600 x 900 leaves a sliver), never below the 29 of the
    // squarer screens. A portrait screen sees 0.4 * 83 * height / width above and below the
    // middle instead: the width stays 29, and the box grows just tall enough that the sheet,
    // whose rows stretch with the box's height, reaches that far with its bottom row too
    // (26 at 3:4, 35 at 9:16).
    const double aspect =
        (width > 0 && height > 0) ? static_cast<double>(width) / height : 4.0 / 3.0;
    const double sheetDistance = 83.0;  // camera at z = -7, sheet at z = -90
    if (aspect >= 1.0) {
      const double edge = 0.4 * sheetDistance * aspect - 20.0;
      halfWidth = static_cast<int>(std::ceil(edge - 1e-9));
      if (halfWidth < 29) halfWidth = 29;
    } else {
      halfWidth = 29;
      const double reach = 0.4 * sheetDistance / aspect;
      const double boxHalfHeight = reach / kSheetBottomRowBelowMiddle * kSheetLaidOutHalfHeight;
      halfHeight = static_cast<int>(std::ceil(boxHalfHeight - 4.0 - 1e-9));
      if (halfHeight < 21) halfHeight = 21;
    }
  }
  SceneBox box;
  box.xMin = static_cast<float>(-halfWidth) - 20.0f;
  box.xMax = static_cast<float>(halfWidth) + 20.0f;
  box.yMax = static_cast<float>(halfHeight) + 4.0f;
  box.yMin = static_cast<float>(-halfHeight) - 4.0f;
  box.zFront = -50.0f;
  return box;
}

SceneFrustum FrustumForViewport(int width, int height) {
  const double w = width > 0 ? width : 1;
  const double h = height > 0 ? height : 1;
  if (w > h) return {-0.4 * w / h, 0.4 * w / h, -0.4, 0.4};
  return {-0.4, 0.4, -0.4 * h / w, 0.4 * h / w};
}

void CAquariumView::ComputeSceneBounds() {
  const int width = plat::Screen::Width();
  const int height = plat::Screen::Height();
  if (width > 0 && height > 0) {
    m_nViewWidth = width;
    m_nViewHeight = height;
  }
  m_sceneBox = SceneBoxForScreen(m_nViewWidth, m_nViewHeight);
}

void CAquariumView::BuildScene() {
  CreateOutlineFont();

  glEnable(GL_TEXTURE_2D);
  glShadeModel(GL_SMOOTH);
  glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  // The model-view matrix is the identity now, so the light stays fixed in eye space.
  glLightfv(GL_LIGHT1, GL_AMBIENT, g_lightAmbient);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, g_lightDiffuse);
  glLightfv(GL_LIGHT1, GL_POSITION, kLightPosition);
  glEnable(GL_LIGHT1);
  glEnable(GL_COLOR_MATERIAL);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glEnable(GL_BLEND);

  const std::string folder = GetWindowsFolder();
  ComputeSceneBounds();
  BuildBackdropNet(m_net, m_sceneBox);

  if (plat::Folders::TempPath().empty()) {
    plat::MessageBox::Show(this, res::kTempPathError, res::kErrorCaption);
    return;
  }

  // With no platform folder the pictures would be unpacked into whatever folder the program
  // was started from; the textures stay without images instead, as for a missing resource.
  if (!folder.empty()) {
    LoadBuiltInPicture(res::kBackdropPicture, folder, "BackGround0", LoadMipmappedTexture,
                       m_texBackdrop);
    for (int i = 0; i < kFishTextures; ++i) {
      LoadBuiltInPicture(res::kFishPicture0 + i, folder, "fish" + std::to_string(i), LoadTexture,
                         m_texFish[i]);
    }
  }

  LoadSettings();

  SetUpBubbleEmitters(m_bubbles, m_vEmitter, m_sceneBox);
  PlaceFishSlots(m_fish, m_sceneBox);

  // Each frame turns fog off before its bubble pass and nothing turns it on again: only the
  // first frame's background, fish and backdrop are fogged.
  glFogi(GL_FOG_MODE, GL_EXP);
  glFogfv(GL_FOG_COLOR, kFogColour);
  glFogf(GL_FOG_DENSITY, 0.5f);
  glHint(GL_FOG_HINT, GL_DONT_CARE);
  glFogf(GL_FOG_START, -10.0f);
  glFogf(GL_FOG_END, 100.0f);
  glEnable(GL_FOG);

  m_pMusicDlg.reset(new (std::nothrow) CCustomMusicDlg);
  if (m_pMusicDlg) m_pMusicDlg->Create(this);
  m_pBackgroundDlg.reset(new (std::nothrow) CCustomBackgroundDlg);
  if (m_pBackgroundDlg) m_pBackgroundDlg->Create(this);
}

void CAquariumView::RenderFrame() {
  if (m_nWarmup < kWarmupFrames) ++m_nWarmup;

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const SceneFrustum f = FrustumForViewport(m_nViewWidth, m_nViewHeight);
  glFrustum(f.left, f.right, f.bottom, f.top, 1.0, 1000.0);

  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(0.0, 0.0, m_fCameraZ - 2.0, 0.0, 0.0, -500.0, 0.0, 1.0, 0.0);

  glViewport(0, 0, m_nViewWidth, m_nViewHeight);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  DrawHelpText(m_bShowHelp);

  // Once the mouse has rested this long, every frame hides the cursor again.
  if (g_nCursorIdle < kCursorIdleFrames) ++g_nCursorIdle;
  if (g_nCursorIdle >= kCursorIdleFrames) plat::Cursor::Set(plat::CursorKind::kNone);

  const float k = static_cast<float>(100 - LIGHTQIANGDU) * 0.01f;
  for (int c = 0; c < 3; ++c) g_lightAmbient[c] = g_lightDiffuse[c] = k;
  glLightfv(GL_LIGHT1, GL_AMBIENT, g_lightAmbient);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, g_lightDiffuse);
  glEnable(GL_LIGHTING);

  DrawBackgroundQuad(m_sceneBox);

  RenderFishPass(m_fish, m_texFish, m_nWarmup);

  if (BACKGROUND == 0 && Show_Terra != 0) {
    glBindTexture(GL_TEXTURE_2D, m_texBackdrop);
    glPushMatrix();
    DrawBackdropSheet(m_net);
    glPopMatrix();
  }

  DrawBubblePass(m_bubbles, m_vEmitter, QIPAONUM);

  glDisable(GL_LIGHTING);

  glFinish();
  plat::GlContext::SwapCurrentBuffers();
}
