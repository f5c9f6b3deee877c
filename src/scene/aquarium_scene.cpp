// The spine of the aquarium: the one-time build of the scene, its resize, the order of one
// frame's step and drawing, and its release.
#include "scene/aquarium_scene.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/built_in_picture.h"
#include "assets/windows_folder.h"
#include "platform/cursor.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "res/resource_ids.h"
#include "scene/backdrop_picture.h"
#include "scene/help_text.h"
#include "scene/screen_projection.h"
#include "settings/settings.h"

namespace {

// What the frame draws lies in front of a layer by more than this (scene units, far above the
// depth buffer's rounding) when the layer's depth may be left out under it.
constexpr double kDepthMargin = 0.05;

// The pixels of a window box (smallest and largest coordinates) and one more on each side for
// the rasteriser's rounding, inside a view of width x height.
DamageRect WindowBoxAround(float x0, float y0, float x1, float y1, int width, int height) {
  const int left = std::max(0, static_cast<int>(std::floor(x0)) - 1);
  const int bottom = std::max(0, static_cast<int>(std::floor(y0)) - 1);
  const int right = std::min(width, static_cast<int>(std::ceil(x1)) + 2);
  const int top = std::min(height, static_cast<int>(std::ceil(y1)) + 2);
  return {left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
}

constexpr int kWarmupFrames = 50;  // fish join one per frame up to this many
constexpr int kCursorIdleFrames = 100;
constexpr int kFishTextures = 12;  // textures tried; the program carries res::kFishPictureCount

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

bool CAquariumScene::BuildScene(int width, int height, Role role) {
  m_bBuilt = true;
  m_backdropCache.Release();  // a new context: what the last one answered does not hold
  m_bHasFont = role != Role::kOtherDisplay;
  if (m_bHasFont) CreateOutlineFont();
  SetUpSceneGl();

  const std::string folder = GetWindowsFolder();
  ComputeSceneBounds(width, height);
  BuildBackdropNet(m_net, m_sceneBox, m_sheetPhase, m_nViewWidth, m_nViewHeight, m_fCameraZ);

  // A saver copy has no box to show and builds everything whatever the temporary folder: its
  // pictures come from memory when there is nowhere to unpack them.
  if (role != Role::kSaver && plat::Folders::TempPath().empty()) return false;

  LoadBuiltInPicture(res::kBackdropPicture, folder, "BackGround0", BuiltInTexture::kMipmapped,
                     m_texBackdrop);
  for (int i = 0; i < kFishTextures; ++i) {
    LoadBuiltInPicture(res::kFishPicture0 + i, folder, "fish" + std::to_string(i),
                       BuiltInTexture::kSingleLevel, m_texFish[i]);
  }

  if (role != Role::kOtherDisplay) LoadSettings();
  // The user's own picture replaces the reef's image once, here: the frames draw whatever the
  // sheet's texture holds.
  m_bBackdropPictureRefused =
      ShowsSheet() && !BackdropPicture.empty() &&
      !LoadBackdropPicture(BackdropPicture, SheetAspect(m_sceneBox), m_texBackdrop);
  if (m_bBackdropPictureRefused && role != Role::kOtherDisplay)
    plat::Log("(%s)image loading error.: the backdrop sheet shows the built-in reef",
              BackdropPicture.c_str());

  SetUpBubbleEmitters(m_bubbles, m_vEmitter, m_sceneBox);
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

void CAquariumScene::StepScene(unsigned char& showHelp, int* cursorIdle) {
  ++m_nSteps;
  if (m_nWarmup < kWarmupFrames) ++m_nWarmup;
  m_bHelpShown = StepHelpFrames(showHelp, m_nHelpFrames);
  if (cursorIdle) {
    // Once the mouse has rested this long, every frame hides the cursor again.
    int& idle = *cursorIdle;
    if (idle < kCursorIdleFrames) ++idle;
    if (idle >= kCursorIdleFrames) plat::Cursor::Set(plat::CursorKind::kNone);
  }
  StepBackgroundPhase(m_backPhase);
  StepFishPass(m_fish, m_nWarmup, m_fishFrame);
  ChooseFishDetails(m_fish, ScreenProjection(m_nViewWidth, m_nViewHeight, m_fCameraZ), m_fishFrame);
  StepBubblePass(m_bubbles, QIPAONUM);
}

void CAquariumScene::DrawScene(unsigned layers, const DamageRect* rects, int rectCount) {
  // The layers that cover the whole view, drawn once or once in each rectangle.
  auto acrossView = [rects, rectCount](auto draw) {
    if (rects == nullptr) {
      draw();
      return;
    }
    glEnable(GL_SCISSOR_TEST);
    for (int i = 0; i < rectCount; ++i) {
      glScissor(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
      draw();
    }
    glDisable(GL_SCISSOR_TEST);
  };
  SetUpFrameCamera(m_nViewWidth, m_nViewHeight, m_fCameraZ);
  const bool restored =
      rects != nullptr && layers == kAllLayers && RestoreBackdrop(rects, rectCount);
  m_bLastRestored = restored;
  if (!restored) acrossView([] { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); });
  if ((layers & kHelpTextLayer) && m_bHelpShown && m_bHasFont) DrawHelpText();
  SetLightLevel(LIGHTQIANGDU);
  if (restored) {
    LeaveBackgroundQuadState();
  } else if (layers & kBackgroundLayer) {
    acrossView([this] { DrawBackgroundQuad(m_sceneBox, m_backPhase.fPhase); });
  }
  if (layers & kFishLayer) DrawFishPass(m_fish, m_texFish, m_fishFrame);
  if ((layers & kBackdropLayer) && ShowsSheet()) {
    glBindTexture(GL_TEXTURE_2D, m_texBackdrop);
    if (restored && m_nDeepBoxes == 0) {
      LeaveBackdropSheetState();
    } else if (restored) {
      // The copy holds the sheet's colour but not its depth: where a fish may lie behind the
      // sheet, the sheet is drawn again over it as the whole frame draws it. It is opaque, so
      // around the fish it writes the very colour the copy put back.
      glEnable(GL_SCISSOR_TEST);
      for (int i = 0; i < m_nDeepBoxes; ++i) {
        const DamageRect& b = m_deepBoxes[i];
        glScissor(b.x, b.y, b.width, b.height);
        glPushMatrix();
        DrawBackdropSheet(m_net);
        glPopMatrix();
      }
      glDisable(GL_SCISSOR_TEST);
    } else {
      acrossView([this] {
        glPushMatrix();
        DrawBackdropSheet(m_net);
        glPopMatrix();
      });
    }
  }
  if (layers & kBubbleLayer) DrawBubblePass(m_bubbles, m_vEmitter);
  glDisable(GL_LIGHTING);
}

bool CAquariumScene::RestoreBackdrop(const DamageRect* rects, int rectCount) {
  const WholeView view = WholeViewNow();
  // Fogged frames are the first only, and each differs from the next.
  if (view.fog || !m_backdropCache.Usable()) return false;
  // The restored pixels lie at the far plane: what the frame draws must lie in front of every
  // layer for its depth test to end as it would against the layers themselves, but for the
  // fish that the sheet is drawn over again (MarkDamage's deep boxes).
  if (m_nMarkedStep != m_nSteps || !(m_fMarkedMinZ > NearestLayerZ() + kDepthMargin)) return false;
  if (m_backdropCache.Holds(m_nViewWidth, m_nViewHeight) && view == m_cachedView)
    return m_backdropCache.Restore(rects, rectCount);
  // The layers drawn whole, as the frame would draw them, then kept. Outside the rectangles
  // the buffer then holds them alone, which is this frame there: everything else the frame
  // draws lies inside. The state they change is put back, for the text that comes next is
  // drawn unlit in the current colour.
  glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_TEXTURE_BIT);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SetLightLevel(LIGHTQIANGDU);
  DrawBackgroundQuad(m_sceneBox, m_backPhase.fPhase);
  if (ShowsSheet()) {
    glBindTexture(GL_TEXTURE_2D, m_texBackdrop);
    glPushMatrix();
    DrawBackdropSheet(m_net);
    glPopMatrix();
  }
  glPopAttrib();
  if (m_backdropCache.Capture(m_nViewWidth, m_nViewHeight)) m_cachedView = view;
  return true;
}

bool CAquariumScene::ShowsSheet() { return BACKGROUND == 0 && Show_Terra != 0; }

double CAquariumScene::NearestLayerZ() const {
  return ShowsSheet() ? BackdropNetNearestZ(m_net) : 3.0 * m_sceneBox.zFront;
}

void CAquariumScene::MarkDamage(DamageGrid& grid) {
  const ScreenProjection view(m_nViewWidth, m_nViewHeight, m_fCameraZ);
  // Marks the window box of `count` scene points; all of the view when one is behind the eye.
  auto markPoints = [&](const double(*p)[3], int count) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < count; ++i) {
      float x, y;
      if (!view.ToWindow(p[i][0], p[i][1], p[i][2], x, y)) {
        grid.MarkAll();
        return;
      }
      if (i == 0 || x < x0) x0 = x;
      if (i == 0 || x > x1) x1 = x;
      if (i == 0 || y < y0) y0 = y;
      if (i == 0 || y > y1) y1 = y;
    }
    grid.MarkBox(x0, y0, x1, y1);
  };

  // Each fish quad by quad: a fish seen at a slant covers far less than its box.
  constexpr int kMaxPoints = 512;
  static float s_x[kMaxPoints], s_y[kMaxPoints];
  float minZ = 1e30f;
  const double nearestLayer = NearestLayerZ();
  const bool sheet = ShowsSheet();
  m_nDeepBoxes = 0;
  for (int n = 0; n < m_fishFrame.nCount; ++n) {
    const FishInFrame& f = m_fishFrame.fish[n];
    const FishMesh mesh = m_fish[f.nSlot].DrawnMesh(f.nSpecies, f.drawing);
    bool placed = mesh.points <= kMaxPoints;
    float fishMinZ = 1e30f;
    for (int i = 0; placed && i < mesh.points; ++i) {
      fishMinZ = std::min(fishMinZ, mesh.point[i][2] + f.drawing.vPos[2]);
      placed =
          view.ToWindow(static_cast<double>(mesh.point[i][0]) + f.drawing.vPos[0],
                        static_cast<double>(mesh.point[i][1]) + f.drawing.vPos[1],
                        static_cast<double>(mesh.point[i][2]) + f.drawing.vPos[2], s_x[i], s_y[i]);
    }
    if (!placed) {
      grid.MarkAll();
      minZ = -1e30f;  // not all of it seen
      continue;
    }
    const bool mayLieBehind = !(fishMinZ > nearestLayer + kDepthMargin);
    if (mayLieBehind && !sheet) {
      minZ = std::min(minZ, fishMinZ);  // the background quad has no second drawing here
    } else if (mayLieBehind) {
      // It may lie behind the sheet in places: the sheet is drawn again over its window box.
      float x0 = s_x[0], x1 = x0, y0 = s_y[0], y1 = y0;
      for (int i = 1; i < mesh.points; ++i) {
        x0 = std::min(x0, s_x[i]), x1 = std::max(x1, s_x[i]);
        y0 = std::min(y0, s_y[i]), y1 = std::max(y1, s_y[i]);
      }
      const DamageRect box = WindowBoxAround(x0, y0, x1, y1, m_nViewWidth, m_nViewHeight);
      if (box.width > 0 && box.height > 0) m_deepBoxes[m_nDeepBoxes++] = box;
    }
    const unsigned short* strip = mesh.index;
    for (int k = 0; k < mesh.strips; ++k) {
      for (int v = 0; v + 3 < mesh.stripLength[k]; v += 2) {
        float x0 = s_x[strip[v]], x1 = x0, y0 = s_y[strip[v]], y1 = y0;
        for (int c = 1; c < 4; ++c) {
          const float x = s_x[strip[v + c]], y = s_y[strip[v + c]];
          x0 = std::min(x0, x), x1 = std::max(x1, x);
          y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
        grid.MarkBox(x0, y0, x1, y1);
      }
      strip += mesh.stripLength[k];
    }
  }

  for (int k = 0; k < 3; ++k) {
    float origin[3];
    BubblePassOrigin(m_vEmitter[k], origin);
    const CBubbleSystem& s = m_bubbles[k];
    for (int i = 0; i < s.m_nQuads; ++i) {
      const BubbleQuad& q = s.m_pQuads[i];
      const double x = static_cast<double>(origin[0]) + q.x,
                   y = static_cast<double>(origin[1]) + q.y;
      const double z = static_cast<double>(origin[2]) + q.z;
      const double corners[4][3] = {{x - q.s, y - q.s, z},
                                    {x - q.s, y + q.s, z},
                                    {x + q.s, y + q.s, z},
                                    {x + q.s, y - q.s, z}};
      markPoints(corners, 4);
    }
  }

  if (m_bHelpShown) {
    HelpLineBox boxes[kHelpLineCount];
    HelpTextBoxes(boxes);
    for (const HelpLineBox& b : boxes) {
      minZ = std::min({minZ, b.z0, b.z1});
      double corners[8][3];
      for (int c = 0; c < 8; ++c) {
        corners[c][0] = (c & 1) ? b.x1 : b.x0;
        corners[c][1] = (c & 2) ? b.y1 : b.y0;
        corners[c][2] = (c & 4) ? b.z1 : b.z0;
      }
      markPoints(corners, 8);
    }
  }
  m_fMarkedMinZ = minZ;
  m_nMarkedStep = m_nSteps;
}

bool CAquariumScene::WholeView::operator==(const WholeView& o) const {
  return width == o.width && height == o.height && cameraZ == o.cameraZ && fog == o.fog &&
         backFixed == o.backFixed && backColour == o.backColour && backGradient == o.backGradient &&
         backColour1 == o.backColour1 && backColour2 == o.backColour2 &&
         backCycling == o.backCycling && backPhase == o.backPhase &&
         backdropMode == o.backdropMode && showBackdrop == o.showBackdrop && light == o.light &&
         backdropTexture == o.backdropTexture && sheetPhase == o.sheetPhase;
}

CAquariumScene::WholeView CAquariumScene::WholeViewNow() const {
  WholeView v;
  v.width = m_nViewWidth;
  v.height = m_nViewHeight;
  v.cameraZ = m_fCameraZ;
  v.fog = glIsEnabled(GL_FOG) != GL_FALSE;
  v.backFixed = BACK_GUDING;
  v.backColour = BACKCOLOR;
  v.backGradient = BACK_MANJIANBIAN;
  v.backColour1 = BACK_COLOR1;
  v.backColour2 = BACK_COLOR2;
  v.backCycling = BACK_AUTOJIANBIAN;
  v.backPhase = m_backPhase.fPhase;
  v.backdropMode = BACKGROUND;
  v.showBackdrop = Show_Terra;
  v.light = LIGHTQIANGDU;
  v.backdropTexture = m_texBackdrop;
  v.sheetPhase = m_sheetPhase.fPhase;
  return v;
}

void CAquariumScene::RenderFrame(unsigned char& showHelp, int* cursorIdle) {
  StepScene(showHelp, cursorIdle);
  DrawScene();
}

void CAquariumScene::FreeScene() {
  if (!m_bBuilt) return;
  m_bBuilt = false;
  m_backdropCache.Release();
  if (m_bHasFont) DeleteOutlineFont();
  m_bHasFont = false;
  DeleteTexture(m_texBackdrop);
  for (unsigned int& texture : m_texFish) DeleteTexture(texture);
  for (CBubbleSystem& bubbles : m_bubbles) DeleteTexture(bubbles.m_texBubble);
}
