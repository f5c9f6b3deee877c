// The spine of the aquarium: the one-time build of the scene, its resize, the order of one
// frame's step and drawing, and its release.
#include "scene/aquarium_scene.h"

#include <GL/gl.h>

#include <string>

#include "assets/built_in_picture.h"
#include "platform/os/folders.h"
#include "platform/os/log.h"
#include "scene/backdrop_picture.h"
#include "scene/help_text.h"
#include "scene/scene_pictures.h"
#include "scene/screen_projection.h"
#include "settings/scene_settings.h"
#include "settings/windows_folder.h"

namespace {

constexpr int kWarmupFrames = 50;  // fish join one per frame up to this many

void DeleteTexture(unsigned int& texture) {
  glDeleteTextures(1, &texture);  // 0 is passed over
  texture = 0;
}

}  // namespace

CAquariumScene::CAquariumScene() = default;

CAquariumScene::~CAquariumScene() = default;

void CAquariumScene::ComputeSceneBounds(int width, int height) {
  if (width > 0 && height > 0) {
    m_nViewWidth = width;
    m_nViewHeight = height;
  }
  m_sceneBox = SceneBoxForScreen(m_nViewWidth, m_nViewHeight);
}

bool CAquariumScene::BuildScene(int width, int height, const SceneSettings& settings, Role role,
                                CScenePictures* pictures) {
  m_bBuilt = true;
  m_settings = settings;
  m_bHasFont = role != Role::kOtherDisplay;
  if (m_bHasFont) CreateOutlineFont();
  SetUpSceneGl();

  const std::string folder = GetWindowsFolder();
  ComputeSceneBounds(width, height);
  BuildBackdropNet(m_net, m_sceneBox, m_sheetPhase, m_nViewWidth, m_nViewHeight, m_fCameraZ,
                   m_settings.BACKGROUND);

  // A saver copy has no box to show and builds everything whatever the temporary folder: its
  // pictures come from memory when there is nowhere to unpack them.
  if (role != Role::kSaver && plat::Folders::TempPath().empty()) return false;

  const CScenePictures::Files files =
      pictures != nullptr ? pictures->Take(folder) : CScenePictures::Unpack(folder);
  UploadMipmapChain(files.backdrop, m_texBackdrop);
  for (int i = 0; i < CScenePictures::kFishPictures; ++i)
    UploadBuiltInPicture(files.fish[i], BuiltInTexture::kSingleLevel, m_texFish[i]);

  // The user's own picture replaces the reef's image once, here: the frames draw whatever the
  // sheet's texture holds.
  const std::string& picture = m_settings.BackdropPicture;
  m_bBackdropPictureRefused = ShowsSheet() && !picture.empty() &&
                              !LoadBackdropPicture(picture, SheetAspect(m_sceneBox), m_texBackdrop);
  if (m_bBackdropPictureRefused && role != Role::kOtherDisplay)
    plat::Log("(%s)image loading error.: the backdrop sheet shows the built-in reef",
              picture.c_str());

  SetUpBubbleEmitters(m_bubbles, m_vEmitter, m_sceneBox, m_settings.QIPAONUM);
  PlaceFishSlots(m_fish, m_sceneBox.yMin, m_sceneBox.yMax);

  SetUpFirstFrameFog();
  return true;
}

void CAquariumScene::SkipFirstFrameFog() { glDisable(GL_FOG); }

void CAquariumScene::Resize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  ComputeSceneBounds(width, height);
  FitBackdropNet(m_net, m_sceneBox, m_sheetPhase.fPhase, m_nViewWidth, m_nViewHeight, m_fCameraZ);
  MoveBubbleEmitters(m_bubbles, m_vEmitter, m_sceneBox);
  FitFishSlots(m_fish, m_sceneBox.yMin, m_sceneBox.yMax);
}

void CAquariumScene::StepScene(unsigned char& showHelp) {
  ++m_nSteps;
  if (m_nWarmup < kWarmupFrames) ++m_nWarmup;
  m_bHelpShown = StepHelpFrames(showHelp, m_nHelpFrames);
  StepBackgroundPhase(m_backPhase, m_settings);
  StepFishPass(m_fish, m_settings.nFishCount, m_nWarmup, m_fishFrame);
  ChooseFishDetails(m_fish, ScreenProjection(m_nViewWidth, m_nViewHeight, m_fCameraZ), m_fishFrame);
  StepBubblePass(m_bubbles, m_settings.QIPAONUM);
}

void CAquariumScene::DrawScene(unsigned layers, const PartFrame* part) {
  // The layers that cover the whole view, drawn once or once in each rectangle.
  auto acrossView = [part](auto draw) {
    if (part == nullptr) {
      draw();
      return;
    }
    glEnable(GL_SCISSOR_TEST);
    for (int i = 0; i < part->rectCount; ++i) {
      const DamageRect& r = part->rects[i];
      glScissor(r.x, r.y, r.width, r.height);
      draw();
    }
    glDisable(GL_SCISSOR_TEST);
  };
  const bool restored = part != nullptr && part->restored;
  SetUpCamera();
  if (!restored) acrossView([] { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); });
  if ((layers & kHelpTextLayer) && m_bHelpShown && m_bHasFont)
    DrawHelpText(part != nullptr ? part->helpGlyphs : kAllHelpGlyphs);
  SetLightLevel(m_settings.LIGHTQIANGDU);
  if (restored) {
    LeaveBackgroundQuadState(m_settings);
  } else if (layers & kBackgroundLayer) {
    acrossView([this] { DrawBackgroundQuad(m_sceneBox, m_backPhase.fPhase, m_settings); });
  }
  if (layers & kFishLayer) DrawFishPass(m_fish, m_texFish, m_fishFrame);
  if ((layers & kBackdropLayer) && ShowsSheet()) {
    glBindTexture(GL_TEXTURE_2D, m_texBackdrop);
    if (restored && part->sheetBoxCount == 0) {
      LeaveBackdropSheetState();
    } else if (restored) {
      // The copy holds the sheet's colour but not its depth: where a fish may lie behind the
      // sheet, the sheet is drawn again over it as the whole frame draws it. It is opaque, so
      // around the fish it writes the very colour the copy put back.
      glEnable(GL_SCISSOR_TEST);
      for (int i = 0; i < part->sheetBoxCount; ++i) {
        const DamageRect& b = part->sheetBoxes[i];
        glScissor(b.x, b.y, b.width, b.height);
        DrawSheet();
      }
      glDisable(GL_SCISSOR_TEST);
    } else {
      acrossView([this] { DrawSheet(); });
    }
  }
  if (layers & kBubbleLayer) DrawBubblePass(m_bubbles, m_vEmitter);
  glDisable(GL_LIGHTING);
}

void CAquariumScene::SetUpCamera() const {
  SetUpFrameCamera(m_nViewWidth, m_nViewHeight, m_fCameraZ);
}

void CAquariumScene::DrawViewLayers() const {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SetLightLevel(m_settings.LIGHTQIANGDU);
  DrawBackgroundQuad(m_sceneBox, m_backPhase.fPhase, m_settings);
  if (ShowsSheet()) {
    glBindTexture(GL_TEXTURE_2D, m_texBackdrop);
    DrawSheet();
  }
}

void CAquariumScene::DrawSheet() const {
  glPushMatrix();
  DrawBackdropSheet(m_net);
  glPopMatrix();
}

bool CAquariumScene::ShowsSheet() const {
  return m_settings.BACKGROUND == 0 && m_settings.Show_Terra != 0;
}

double CAquariumScene::NearestLayerZ() const {
  return ShowsSheet() ? BackdropNetNearestZ(m_net) : 3.0 * m_sceneBox.zFront;
}

void CAquariumScene::RenderFrame(unsigned char& showHelp) {
  StepScene(showHelp);
  DrawScene();
}

void CAquariumScene::FreeScene() {
  if (!m_bBuilt) return;
  m_bBuilt = false;
  if (m_bHasFont) DeleteOutlineFont();
  m_bHasFont = false;
  DeleteTexture(m_texBackdrop);
  for (unsigned int& texture : m_texFish) DeleteTexture(texture);
  for (CBubbleSystem& bubbles : m_bubbles) DeleteTexture(bubbles.m_texBubble);
}
