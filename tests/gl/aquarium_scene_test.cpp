// The scene on an offscreen context made current by the test itself, with no window: its build
// (GL state, light, fog, what a missing temporary folder leaves out), its frame (projection,
// light, warm-up), the seam between its step and its drawing, its resize and its release.
#include "scene/aquarium_scene.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/scene_driver.h"
#include "embedded_resources.h"
#include "feedback.h"
#include "fish/population.h"
#include "offscreen_gl.h"
#include "platform/os/rand.h"
#include "scene/help_text.h"
#include "settings/scene_settings.h"
#include "settings/settings.h"
#include "settings/windows_folder.h"

namespace {

class SceneFrame : public testing::Test {
 protected:
  void SetUp() override {
    char base[] = "/tmp/qf-scene-XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    home_ = base;
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home_ + "/.config").c_str(), 1);
    setenv("TMPDIR", home_.c_str(), 1);
    ForgetWindowsFolderForTesting();
    // The program's own pictures, so that the frames saved here look like the program's.
    std::size_t count = 0;
    const plat::ResourceEntry* table = EmbeddedResources(&count);
    plat::Resources::Install(table, count);
  }
  void TearDown() override {
    plat::Resources::Install(nullptr, 0);
    ForgetWindowsFolderForTesting();
    std::string cmd = "rm -rf '" + home_ + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  }

  // The settings as the file in the test's home gives them, as the driver's build reads them.
  static SceneSettings LoadedSettings() {
    LoadSettings();
    return CurrentSceneSettings();
  }
  // Builds the scene for kWidth x kHeight and draws `frames` frames with it.
  static void BuildAndDraw(CAquariumScene& scene, unsigned char& showHelp, int frames) {
    ASSERT_TRUE(scene.BuildScene(kWidth, kHeight, LoadedSettings()));
    for (int frame = 0; frame < frames; ++frame) scene.RenderFrame(showHelp);
  }

  static constexpr int kWidth = 320, kHeight = 240;
  std::string home_;
};

TEST_F(SceneFrame, BuildSetsTheStateTheFrameReliesOn) {
  OffscreenGl gl(kWidth, kHeight);
  ASSERT_TRUE(gl.ok());
  CAquariumScene scene;
  EXPECT_TRUE(scene.BuildScene(kWidth, kHeight, LoadedSettings()));

  EXPECT_EQ(scene.m_nViewWidth, kWidth);
  EXPECT_EQ(scene.m_nViewHeight, kHeight);
  const SceneBox expected = SceneBoxForScreen(kWidth, kHeight);
  EXPECT_FLOAT_EQ(scene.m_sceneBox.xMax, expected.xMax);
  EXPECT_FLOAT_EQ(scene.m_sceneBox.zFront, -50);

  for (GLenum cap :
       {GL_TEXTURE_2D, GL_DEPTH_TEST, GL_LIGHT1, GL_COLOR_MATERIAL, GL_BLEND, GL_FOG}) {
    EXPECT_TRUE(glIsEnabled(cap)) << "capability 0x" << std::hex << cap;
  }
  GLint fogMode = 0;
  glGetIntegerv(GL_FOG_MODE, &fogMode);
  EXPECT_EQ(fogMode, GL_EXP);
  GLfloat density = 0;
  glGetFloatv(GL_FOG_DENSITY, &density);
  EXPECT_FLOAT_EQ(density, 0.5f);
  GLfloat position[4];
  glGetLightfv(GL_LIGHT1, GL_POSITION, position);  // eye space, set under the identity
  EXPECT_FLOAT_EQ(position[0], 1000);
  EXPECT_FLOAT_EQ(position[1], -1000);
  EXPECT_FLOAT_EQ(position[2], 1000);
  EXPECT_NE(scene.m_texBackdrop, 0u);
  for (unsigned int tex : scene.m_texFish) EXPECT_NE(tex, 0u);
  scene.FreeScene();
}

TEST_F(SceneFrame, MissingTempFolderLeavesPicturesAndFogOut) {
  setenv("TMPDIR", (home_ + "/gone").c_str(), 1);
  OffscreenGl gl(kWidth, kHeight);
  ASSERT_TRUE(gl.ok());
  CAquariumScene scene;
  EXPECT_FALSE(scene.BuildScene(kWidth, kHeight, LoadedSettings()));  // the caller reports it
  EXPECT_TRUE(glIsEnabled(GL_LIGHT1));  // what comes before the check is done
  EXPECT_FALSE(glIsEnabled(GL_FOG));
  EXPECT_EQ(scene.m_texBackdrop, 0u);
  unsigned char showHelp = 1;
  scene.RenderFrame(showHelp);  // frames still run
  EXPECT_EQ(scene.m_nWarmup, 1);
  scene.FreeScene();
}

// The built-in pictures cannot be unpacked: a folder that takes no files, no folder at all, or
// a saver copy without a temporary folder. They are read from memory instead, and the frames
// are the very frames that the unpacked files give (they were white, without a picture). Each
// way against a reference drawn just before it, two scenes a process.
enum class PictureWay { kUnpacked, kUnwritableFolder, kNoFolder, kSaverWithoutTempFolder };

class ScenePictures : public SceneFrame, public testing::WithParamInterface<PictureWay> {
 protected:
  // Builds a scene the given way and draws 60 frames; the last one's pixels.
  std::vector<unsigned char> DrawSixtyFrames(PictureWay way) {
    setenv("TMPDIR", home_.c_str(), 1);
    ForgetWindowsFolderForTesting();
    CAquariumScene::Role role = CAquariumScene::Role::kPrimary;
    if (way == PictureWay::kUnwritableFolder) UseWindowsFolder(home_ + "/no-such-folder/");
    if (way == PictureWay::kNoFolder) UseWindowsFolder("");
    if (way == PictureWay::kSaverWithoutTempFolder) {
      setenv("TMPDIR", (home_ + "/gone").c_str(), 1);
      UseWindowsFolder("");
      role = CAquariumScene::Role::kSaver;
    }
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
    OffscreenGl gl(kWidth, kHeight);
    EXPECT_TRUE(gl.ok());
    plat::SeedRand(1);
    CAquariumScene scene;
    EXPECT_TRUE(scene.BuildScene(kWidth, kHeight, LoadedSettings(), role));
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, scene.m_texBackdrop);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 1024) << "the backdrop has no picture";
    for (int i = 0; i < 10; ++i) {
      width = 0;
      glBindTexture(GL_TEXTURE_2D, scene.m_texFish[i]);
      glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
      EXPECT_EQ(width, 256) << "fish " << i << " has no picture";
    }
    unsigned char showHelp = 0;
    for (int frame = 0; frame < 60; ++frame) scene.RenderFrame(showHelp);
    glFinish();
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gl.SavePng("scene_pictures_" + std::to_string(static_cast<int>(way)));
    scene.FreeScene();
    return pixels;
  }
};

TEST_P(ScenePictures, ThatCannotBeUnpackedAreReadFromMemory) {
  const std::vector<unsigned char> reference = DrawSixtyFrames(PictureWay::kUnpacked);
  EXPECT_TRUE(DrawSixtyFrames(GetParam()) == reference)
      << "not the frame the unpacked pictures give";
  EXPECT_FALSE(std::filesystem::exists(home_ + "/no-such-folder"));
}

INSTANTIATE_TEST_SUITE_P(Ways, ScenePictures,
                         testing::Values(PictureWay::kUnwritableFolder, PictureWay::kNoFolder,
                                         PictureWay::kSaverWithoutTempFolder));

TEST_F(SceneFrame, FrameSetsProjectionLightAndWarmsUp) {
  OffscreenGl gl(kWidth, kHeight);
  ASSERT_TRUE(gl.ok());
  CAquariumScene scene;
  SceneSettings settings = LoadedSettings();
  settings.LIGHTQIANGDU = 40;
  scene.BuildScene(kWidth, kHeight, settings);
  unsigned char showHelp = 1;
  for (int frame = 1; frame <= 60; ++frame) {
    scene.RenderFrame(showHelp);
    if (frame <= 50) {
      ASSERT_EQ(scene.m_nWarmup, frame);
    }
  }
  EXPECT_EQ(scene.m_nWarmup, 50);

  GLdouble p[16];
  glGetDoublev(GL_PROJECTION_MATRIX, p);
  const double right = 0.4 * kWidth / kHeight;  // wider than high: 0.4 on the height
  EXPECT_NEAR(p[0], 2.0 / (2 * right), 1e-6);
  EXPECT_NEAR(p[5], 2.0 / 0.8, 1e-6);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], kWidth);
  EXPECT_EQ(viewport[3], kHeight);
  GLfloat ambient[4];
  glGetLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
  EXPECT_FLOAT_EQ(ambient[0], 0.6f);
  EXPECT_FLOAT_EQ(ambient[3], 1.0f);
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));  // off again at the end of every frame
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  gl.SavePng("scene_frame");
  scene.FreeScene();
}

// The whole buffer, as glReadPixels gives it.
std::vector<unsigned char> ReadBuffer(int width, int height) {
  std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
  glFinish();
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return rgba;
}

// A step is simulation only: it draws nothing and leaves the GL state alone. The drawing then
// shows every fish and bubble where it was before the step moved it.
TEST_F(SceneFrame, StepDrawsNothingAndTheDrawingShowsWhatWasBeforeIt) {
  OffscreenGl gl(kWidth, kHeight);
  ASSERT_TRUE(gl.ok());
  CAquariumScene scene;
  unsigned char showHelp = 1;
  BuildAndDraw(scene, showHelp, 60);

  float before[kMaxFish][3];
  for (int i = 0; i < kMaxFish; ++i)
    std::memcpy(before[i], scene.m_fish[i].m_vPos, sizeof before[i]);
  const std::vector<Particle> bubbles(scene.m_bubbles[0].m_pParticles,
                                      scene.m_bubbles[0].m_pParticles + 110);
  GLfloat modelView[16], colour[4];
  GLint texture = 0;
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
  glGetFloatv(GL_CURRENT_COLOR, colour);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
  const auto drawn = CapturePolygons([&] { scene.StepScene(showHelp); });
  EXPECT_TRUE(drawn.empty());
  GLfloat modelViewAfter[16], colourAfter[4];
  GLint textureAfter = 0;
  glGetFloatv(GL_MODELVIEW_MATRIX, modelViewAfter);
  glGetFloatv(GL_CURRENT_COLOR, colourAfter);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &textureAfter);
  EXPECT_EQ(std::memcmp(modelView, modelViewAfter, sizeof modelView), 0);
  EXPECT_EQ(std::memcmp(colour, colourAfter, sizeof colour), 0);
  EXPECT_EQ(texture, textureAfter);

  const FishPassFrame& kept = scene.m_fishFrame;
  ASSERT_EQ(kept.nCount, ComputeSpeciesRanges(g_nFishCount).total);
  int moved = 0;
  for (int n = 0; n < kept.nCount; ++n) {
    const FishInFrame& f = kept.fish[n];
    EXPECT_EQ(f.nSlot, n);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(f.drawing.vPos[c], before[n][c]) << n;
    moved += std::memcmp(scene.m_fish[n].m_vPos, before[n], sizeof before[n]) != 0;
  }
  EXPECT_GT(moved, kept.nCount / 2) << "the step moved the fish on";
  const CBubbleSystem& column = scene.m_bubbles[0];
  ASSERT_EQ(column.m_nQuads, 110 - QIPAONUM);
  for (int i = 0; i < column.m_nQuads; ++i) {
    EXPECT_EQ(column.m_pQuads[i].y, bubbles[i].y) << i;
    EXPECT_NE(column.m_pParticles[i].y, bubbles[i].y) << i;
  }
  scene.FreeScene();
}

// Two runs from the same start: one draws every frame, the other steps three frames and draws
// once (as a frame that makes up for missed ticks will). Their last pictures are the same, so no
// part of a frame's simulation is left to its drawing.
TEST_F(SceneFrame, SeveralStepsThenOneDrawingShowWhatFramesDrawnInTurnShow) {
  // Counts in the file, so that neither start draws random counts of its own.
  std::filesystem::create_directories(home_ + "/.config/quillfin");
  {
    std::ofstream ini(home_ + "/.config/quillfin/QuillfinScrSet.ini");
    ini << "[Fish Number]\n";
    for (int j = 0; j < kSpeciesCount; ++j) ini << "Fish" << j << "=3\n";
  }
  OffscreenGl gl(kWidth, kHeight);
  ASSERT_TRUE(gl.ok());
  std::vector<unsigned char> pictures[2];
  for (int run = 0; run < 2; ++run) {
    plat::SeedRand(5);
    auto scene = std::make_unique<CAquariumScene>();
    ASSERT_TRUE(scene->BuildScene(kWidth, kHeight, LoadedSettings()));
    unsigned char showHelp = 1;
    // The first frame is the fogged one; both runs show it.
    for (int frame = 0; frame < 40; ++frame) scene->RenderFrame(showHelp);
    if (run == 0) {
      for (int frame = 0; frame < 3; ++frame) scene->RenderFrame(showHelp);
    } else {
      for (int frame = 0; frame < 3; ++frame) scene->StepScene(showHelp);
      scene->DrawScene();
    }
    pictures[run] = ReadBuffer(kWidth, kHeight);
    scene->FreeScene();
  }
  ASSERT_EQ(ComputeSpeciesRanges(g_nFishCount).total, 30);
  EXPECT_TRUE(pictures[0] == pictures[1]);
}

// A resize to the size the scene has changes nothing; to another size, the box, the net, the
// emitters and the fish's limits are those a scene built at that size has, the fish and the
// bubbles keep their places, and the next frames draw in the new viewport.
TEST_F(SceneFrame, ResizeFollowsTheViewportAndMovesNothingThatFits) {
  constexpr int kSide = 320;
  OffscreenGl gl(kSide, kSide);
  ASSERT_TRUE(gl.ok());
  CAquariumScene scene;
  unsigned char showHelp = 1;
  BuildAndDraw(scene, showHelp, 60);

  struct Where {
    float fish[kMaxFish][3];
    float bubbles[3][110][3];  // in the scene: emitter + particle
  };
  const auto where = [&scene] {
    Where w;
    for (int i = 0; i < kMaxFish; ++i)
      std::memcpy(w.fish[i], scene.m_fish[i].m_vPos, sizeof w.fish[i]);
    for (int k = 0; k < 3; ++k)
      for (int i = 0; i < 110; ++i) {
        const Particle& p = scene.m_bubbles[k].m_pParticles[i];
        w.bubbles[k][i][0] = scene.m_vEmitter[k][0] + p.x;
        w.bubbles[k][i][1] = scene.m_vEmitter[k][1] + p.y;
        w.bubbles[k][i][2] = scene.m_vEmitter[k][2] + p.z;
      }
    return w;
  };
  const auto expectNet = [&scene](const SceneBox& box) {
    BackdropNet net;
    PlaceBackdropNet(net, box, scene.m_sheetPhase.fPhase);
    EXPECT_EQ(std::memcmp(net.pt, scene.m_net.pt, sizeof net.pt), 0);
  };

  const Where start = where();
  const BackdropNet startNet = scene.m_net;
  scene.Resize(kWidth, kHeight);
  const Where same = where();
  EXPECT_EQ(std::memcmp(&start, &same, sizeof start), 0);
  EXPECT_EQ(std::memcmp(startNet.pt, scene.m_net.pt, sizeof startNet.pt), 0);
  EXPECT_FLOAT_EQ(scene.m_sheetPhase.fPhase, 0.008f) << "a resize does not sway the sheet";

  // Portrait: a taller box, so nothing is left outside and nothing moves.
  scene.Resize(240, 320);
  const SceneBox tall = SceneBoxForScreen(240, 320);
  EXPECT_EQ(scene.m_nViewWidth, 240);
  EXPECT_EQ(scene.m_nViewHeight, 320);
  EXPECT_EQ(std::memcmp(&scene.m_sceneBox, &tall, sizeof tall), 0);
  ASSERT_LT(tall.yMin, -25.0f);
  expectNet(tall);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(scene.m_vEmitter[k][1], tall.yMin - 5);
  const Where portrait = where();
  for (int i = 0; i < kMaxFish; ++i) {
    EXPECT_EQ(std::memcmp(start.fish[i], portrait.fish[i], sizeof start.fish[i]), 0) << i;
    EXPECT_FLOAT_EQ(scene.m_fish[i].m_fMinY, tall.yMin + 11) << i;
    EXPECT_FLOAT_EQ(scene.m_fish[i].m_fMaxY, tall.yMax - 10) << i;
  }
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 110; ++i)
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(portrait.bubbles[k][i][c], start.bubbles[k][i][c], 1e-4f) << k << "," << i;

  scene.RenderFrame(showHelp);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 240);
  EXPECT_EQ(viewport[3], 320);
  GLdouble p[16];
  glGetDoublev(GL_PROJECTION_MATRIX, p);
  EXPECT_NEAR(p[0], 2.0 / 0.8, 1e-6) << "0.4 on the shorter side, now the width";
  gl.SavePng("scene_resized_to_240x320");

  // Swim a while in the tall tank, then back to the landscape box: the fish the lower top or
  // the higher bottom leaves outside are put on it, and the others stay.
  for (int frame = 0; frame < 400; ++frame) scene.RenderFrame(showHelp);
  const Where swum = where();
  scene.Resize(kWidth, kHeight);
  int kept = 0, putOnALimit = 0;
  for (int i = 0; i < kMaxFish; ++i) {
    const CFish& f = scene.m_fish[i];
    EXPECT_FLOAT_EQ(f.m_fMaxY, 15) << i;
    EXPECT_FLOAT_EQ(f.m_fMinY, -14) << i;
    const float y = swum.fish[i][1];
    if (y > 15) {
      EXPECT_EQ(f.m_vPos[1], 15) << i;
      ++putOnALimit;
    } else if (y < -14 && y >= tall.yMin + 11) {
      EXPECT_EQ(f.m_vPos[1], -14) << i;
      ++putOnALimit;
    } else {
      EXPECT_EQ(f.m_vPos[1], y) << i;
      ++kept;
    }
    EXPECT_EQ(f.m_vPos[0], swum.fish[i][0]) << i;
    EXPECT_EQ(f.m_vPos[2], swum.fish[i][2]) << i;
  }
  EXPECT_GT(kept, 0);
  EXPECT_GT(putOnALimit, 0) << "the tall tank let some fish swim beyond the short one";

  // A window with no area changes nothing.
  const Where last = where();
  scene.Resize(0, 200);
  scene.Resize(200, -1);
  EXPECT_EQ(scene.m_nViewWidth, kWidth);
  const Where after = where();
  EXPECT_EQ(std::memcmp(&last, &after, sizeof last), 0);
  scene.FreeScene();
}

// On a 1600 x 900 screen the listed box is narrower than the view at the sheet's depth: the
// sheet is widened to the view's sides there, built and after a resize alike, while the box that
// the fish and the bubbles keep to stays the listed one. The frame's side columns show the
// picture from top to bottom.
TEST_F(SceneFrame, TheSheetFillsTheViewWhereTheListedBoxIsNarrower) {
  constexpr int kW = 1600, kH = 900;
  OffscreenGl gl(kW, kH);
  ASSERT_TRUE(gl.ok());
  CAquariumScene scene;
  ASSERT_TRUE(scene.BuildScene(kW, kH, LoadedSettings()));
  const SceneBox listed = SceneBoxForScreen(kW, kH);
  EXPECT_EQ(std::memcmp(&scene.m_sceneBox, &listed, sizeof listed), 0);
  EXPECT_FLOAT_EQ(listed.xMax, 58);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(scene.m_vEmitter[k][1], listed.yMin - 5);
  EXPECT_LT(scene.m_net.pt[5][0].x, listed.xMin);
  EXPECT_GT(scene.m_net.pt[5][5].x, listed.xMax);
  const BackdropNet built = scene.m_net;
  scene.Resize(1280, 720);
  scene.Resize(kW, kH);
  EXPECT_EQ(std::memcmp(built.pt, scene.m_net.pt, sizeof built.pt), 0);

  const SceneSettings settings = scene.Settings();
  SceneSettings noFish = settings;
  for (int32_t& count : noFish.nFishCount) count = 0;  // nothing in front of the sheet
  scene.UseSettings(noFish);
  unsigned char showHelp = 0;
  for (int frame = 0; frame < 3; ++frame) scene.RenderFrame(showHelp);
  scene.UseSettings(settings);
  gl.SavePng("scene_1600x900");
  int black = 0;
  for (int y = 0; y < kH; ++y)
    for (int x : {0, 1, kW - 2, kW - 1}) {
      const auto p = gl.Pixel(x, y);
      if (p[0] == 0 && p[1] == 0 && p[2] == 0) ++black;
    }
  EXPECT_EQ(black, 0) << "black pixels in the two outermost columns of each side";
  scene.FreeScene();
}

TEST_F(SceneFrame, FreeReleasesTheTexturesAndTheFont) {
  OffscreenGl gl(kWidth, kHeight);
  ASSERT_TRUE(gl.ok());
  CAquariumScene scene;
  ASSERT_TRUE(scene.BuildScene(kWidth, kHeight, LoadedSettings()));
  const GLuint backdrop = scene.m_texBackdrop, fish0 = scene.m_texFish[0];
  const GLuint bubble = scene.m_bubbles[0].m_texBubble, font = g_nFontBase;
  ASSERT_TRUE(glIsTexture(backdrop));
  ASSERT_TRUE(glIsTexture(fish0));
  ASSERT_TRUE(glIsTexture(bubble));
  ASSERT_TRUE(glIsList(font + 'A'));
  scene.FreeScene();
  EXPECT_FALSE(glIsTexture(backdrop));
  EXPECT_FALSE(glIsTexture(fish0));
  EXPECT_FALSE(glIsTexture(bubble));
  EXPECT_FALSE(glIsList(font + 'A'));
  EXPECT_EQ(scene.m_texBackdrop, 0u);
  EXPECT_EQ(g_nFontBase, 0u);
  scene.FreeScene();  // once is enough; again does nothing
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The one value a host hands the driver decides what its scene shows: the help text at first
// (the main window's alone), the outline font it is drawn with, and the first frame's fog (a
// saver copy's first frame is unfogged, so it does not flash white).
TEST_F(SceneFrame, TheRoleDecidesTheHelpTextTheFontAndTheFirstFramesFog) {
  struct Case {
    SceneRole role;
    unsigned char help;
    bool font, fog;
  };
  for (const Case c :
       {Case{SceneRole::kInteractive, 1, true, true}, Case{SceneRole::kSaver, 0, true, false}}) {
    OffscreenGl gl(kWidth, kHeight);
    ASSERT_TRUE(gl.ok());
    CSceneDriver driver;
    ASSERT_TRUE(driver.Build(kWidth, kHeight, c.role));
    EXPECT_EQ(driver.m_bShowHelp, c.help);
    EXPECT_EQ(g_nFontBase != 0, c.font);
    EXPECT_EQ(glIsEnabled(GL_FOG) == GL_TRUE, c.fog);
    driver.Free();
  }
}

// The scene of a further display, built after the primary one: its own pictures, but no
// second font (whose release would take the primary's help text with it) and no second
// settings load (which would read and write the file again and throw away what the process has
// since set), and never any help text.
TEST_F(SceneFrame, ASceneForAnotherDisplayLeavesTheFontAndTheSettingsToThePrimary) {
  OffscreenGl gl(kWidth, kHeight);
  ASSERT_TRUE(gl.ok());
  CSceneDriver primary;
  ASSERT_TRUE(primary.Build(kWidth, kHeight, SceneRole::kInteractive));
  const GLuint font = g_nFontBase;
  ASSERT_TRUE(glIsList(font + 'A'));
  ASSERT_TRUE(std::filesystem::exists(SettingsFilePath()));
  std::filesystem::remove(SettingsFilePath());
  const int savedBubbles = QIPAONUM;
  QIPAONUM = 7;

  CSceneDriver other;
  ASSERT_TRUE(other.Build(kWidth, kHeight, SceneRole::kExtraDisplay));
  EXPECT_TRUE(glIsTexture(other.m_scene.m_texBackdrop));
  EXPECT_NE(other.m_scene.m_texBackdrop, primary.m_scene.m_texBackdrop);
  EXPECT_EQ(g_nFontBase, font);
  EXPECT_EQ(QIPAONUM, 7);
  EXPECT_EQ(other.m_scene.Settings().QIPAONUM, 7);  // the process's values as they stand
  EXPECT_FALSE(std::filesystem::exists(SettingsFilePath()));
  EXPECT_EQ(other.m_bShowHelp, 0);

  // Asked for the help text, it still draws none, where the primary scene draws it (the help
  // layer alone on the cleared buffer, read back).
  auto helpPixels = [](CAquariumScene& scene) {
    unsigned char showHelp = 1;
    scene.StepScene(showHelp);
    scene.DrawScene(CAquariumScene::kHelpTextLayer);
    int lit = 0;
    const std::vector<unsigned char> rgba = ReadBuffer(kWidth, kHeight);
    for (std::size_t i = 0; i < rgba.size(); i += 4) lit += rgba[i] + rgba[i + 1] + rgba[i + 2] > 0;
    return lit;
  };
  EXPECT_GT(helpPixels(primary.m_scene), 100);
  EXPECT_EQ(helpPixels(other.m_scene), 0);

  other.Free();
  EXPECT_FALSE(glIsTexture(other.m_scene.m_texBackdrop));
  EXPECT_EQ(g_nFontBase, font);
  EXPECT_TRUE(glIsList(font + 'A'));
  EXPECT_TRUE(glIsTexture(primary.m_scene.m_texBackdrop));
  QIPAONUM = savedBubbles;
  primary.Free();
}

}  // namespace
