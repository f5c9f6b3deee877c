// Frames that redraw only their damage, on an offscreen context whose buffer keeps the last
// frame (a buffer of age 1): every pixel equals the whole frame of the same step, so a fish that
// moved leaves no trace; what changes from one frame to the next lies in the marked tiles; and the
// GL state a partial frame leaves is the whole frame's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../support/temp_home.h"
#include "embedded_resources.h"
#include "feedback.h"
#include "fish/population.h"
#include "offscreen_gl.h"
#include "scene/aquarium_scene.h"
#include "scene/redraw/damage_grid.h"
#include "scene/redraw/part_frame_drawer.h"
#include "scene/redraw/whole_view.h"
#include "settings/scene_settings.h"
#include "settings/settings.h"

namespace {

constexpr int kWidth = 480, kHeight = 360;

std::vector<unsigned char> ReadRgb() {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return rgb;
}

// The state a frame leaves for the next one, as far as its drawing depends on it.
struct LeftState {
  GLfloat colour[4], normal[3], texCoord[4];
  GLint texture;
  GLboolean scissor, blend, fog, depth, lighting, texturing;
  bool operator==(const LeftState& o) const {
    return std::memcmp(colour, o.colour, sizeof colour) == 0 &&
           std::memcmp(normal, o.normal, sizeof normal) == 0 &&
           std::memcmp(texCoord, o.texCoord, sizeof texCoord) == 0 && texture == o.texture &&
           scissor == o.scissor && blend == o.blend && fog == o.fog && depth == o.depth &&
           lighting == o.lighting && texturing == o.texturing;
  }
};
LeftState ReadState() {
  LeftState s{};
  glGetFloatv(GL_CURRENT_COLOR, s.colour);
  glGetFloatv(GL_CURRENT_NORMAL, s.normal);
  glGetFloatv(GL_CURRENT_TEXTURE_COORDS, s.texCoord);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
  s.scissor = glIsEnabled(GL_SCISSOR_TEST);
  s.blend = glIsEnabled(GL_BLEND);
  s.fog = glIsEnabled(GL_FOG);
  s.depth = glIsEnabled(GL_DEPTH_TEST);
  s.lighting = glIsEnabled(GL_LIGHTING);
  s.texturing = glIsEnabled(GL_TEXTURE_2D);
  return s;
}

// A scene built on an offscreen context in a fresh home, with `perSpecies` fish of each
// species, and a grid for its viewport.
class DamageFrame : public testing::Test {
 protected:
  void SetUp() override {
    std::size_t count = 0;
    const plat::ResourceEntry* table = EmbeddedResources(&count);
    plat::Resources::Install(table, count);
    ASSERT_TRUE(gl_.ok());
    LoadSettings();
    ASSERT_TRUE(scene_.BuildScene(kWidth, kHeight, CurrentSceneSettings()));
    grid_.Reset(kWidth, kHeight);
  }
  void TearDown() override {
    drawer_.Release();
    scene_.FreeScene();
    plat::Resources::Install(nullptr, 0);
  }
  void SetFish(int32_t perSpecies, int species = kSpeciesCount) {
    int32_t counts[kSpeciesCount] = {};
    for (int j = 0; j < species; ++j) counts[j] = perSpecies;
    ApplyFishCounts(counts);
    scene_.UseSettings(CurrentSceneSettings());
  }
  // The scene's settings with one change.
  static void ChangeSettings(CAquariumScene& scene, void (*change)(SceneSettings&)) {
    SceneSettings s = scene.Settings();
    change(s);
    scene.UseSettings(s);
  }
  // The last step drawn in the rectangles the grid gives for a buffer of age 1 (false when it
  // gives none), then read back; then the same step drawn whole and read back.
  bool DrawBothWays(std::vector<unsigned char>& partial, std::vector<unsigned char>& whole) {
    long area = 0;
    const bool inParts = grid_.RectsForAge(1, 400, rects_, area);
    if (inParts) {
      drawer_.Draw(scene_, rects_.data(), static_cast<int>(rects_.size()));
    } else {
      scene_.DrawScene();
    }
    partialState_ = ReadState();
    partialRestored_ = inParts && drawer_.LastRestored();
    partial = ReadRgb();
    scene_.DrawScene();
    whole = ReadRgb();
    return inParts;
  }

  TempHome home_;
  OffscreenGl gl_{kWidth, kHeight};
  CAquariumScene scene_;
  DamageGrid grid_;
  PartFrameDrawer drawer_;
  std::vector<DamageRect> rects_;
  LeftState partialState_{};
  bool partialRestored_ = false;  // the backdrop of the drawing in parts came from the copy
};

// Frames as the presenter draws them over a buffer of age 1, each checked against the whole
// frame of the same step drawn over it afterwards; from the fogged first frame through the
// fish joining, to the help text's last frame and the one after it.
TEST_F(DamageFrame, EveryPixelOfAPartialFrameIsTheWholeFramesAndMovedFishLeaveNoTrace) {
  SetFish(1);
  CAquariumScene& scene = scene_;
  DamageGrid& grid = grid_;
  WholeView last{};
  unsigned char showHelp = 1;
  int partial = 0, restored = 0, differing = 0, helpGoneAt = 0;
  std::vector<unsigned char> before = ReadRgb();
  for (int frame = 1; frame <= 215; ++frame) {
    scene.StepScene(showHelp);
    if (!showHelp && helpGoneAt == 0) helpGoneAt = frame;
    const WholeView view = WholeViewOf(scene);
    grid.BeginFrame(frame == 1 || view != last);
    last = view;
    drawer_.Mark(scene, grid);
    std::vector<unsigned char> drawn, whole;
    partial += DrawBothWays(drawn, whole) ? 1 : 0;
    restored += partialRestored_ ? 1 : 0;
    const LeftState wholeState = ReadState();

    // What changed since the last frame lies in tiles marked in this frame or the last.
    if (frame > 2 && view == last) {
      int outside = 0;
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 3;
          if (std::memcmp(&drawn[i], &before[i], 3) == 0) continue;
          const int tx = x / DamageGrid::kTileSize, ty = y / DamageGrid::kTileSize;
          if (!grid.IsMarked(tx, ty, 0) && !grid.IsMarked(tx, ty, 1)) ++outside;
        }
      }
      EXPECT_EQ(outside, 0) << "frame " << frame << ": pixels changed outside the marked tiles";
    }

    EXPECT_TRUE(partialState_ == wholeState) << "frame " << frame << " left another GL state";
    // The first frame is fogged, and its drawing turns the fog off for good: drawn again, it
    // is another picture.
    if (frame > 1 && drawn != whole) {
      if (differing++ == 0) {
        gl_.SavePng("damage_frame_whole");
        ADD_FAILURE() << "frame " << frame << " differs from the whole frame";
      }
    }
    before = whole;
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(partial, 150) << "most frames are drawn in parts";
  EXPECT_GT(restored, 150) << "most of them over the backdrop's copy";
  EXPECT_GT(helpGoneAt, 0) << "the help text's frames ran out";
}

// The fixture behind the check above: a frame that redraws where the fish are but not where they
// were leaves their old pixels. Between drawings the fish swim a few steps, and only the last
// step's marks are redrawn.
TEST_F(DamageFrame, LeavingOutWhereTheFishWereLeavesTheirOldPixels) {
  SetFish(1, 3);
  unsigned char showHelp = 0;
  for (int frame = 0; frame < 60; ++frame) scene_.RenderFrame(showHelp);
  int traced = 0;
  for (int frame = 0; frame < 20; ++frame) {
    for (int step = 0; step < 8; ++step) scene_.StepScene(showHelp);
    grid_.BeginFrame(false);
    grid_.BeginFrame(false);  // the frame before, with nothing marked
    drawer_.Mark(scene_, grid_);
    std::vector<unsigned char> drawn, whole;
    ASSERT_TRUE(DrawBothWays(drawn, whole));
    traced += drawn != whole;
  }
  EXPECT_GT(traced, 10) << "moving fish leave traces where they were";
}

// Part frames put the backdrop layers back from a copy kept of them. The copy must follow what
// changes them (the presenter then draws one whole frame, as here), and where the frame draws a
// fish behind the sheet, or straddling it, the sheet must hide it there as the whole frame's
// does: the copy holds no depth, so the sheet is drawn again over those fish.
TEST_F(DamageFrame, BackdropCopyFollowsTheLayersAndHidesWhatTheSheetHides) {
  struct Case {
    const char* what;
    bool changesEverywhere;
    void (*change)(CAquariumScene&);
  };
  const Case cases[] = {
      {"another light level", true,
       [](CAquariumScene& s) { ChangeSettings(s, [](SceneSettings& v) { v.LIGHTQIANGDU = 60; }); }},
      {"a visible background colour", true,
       [](CAquariumScene& s) {
         ChangeSettings(s, [](SceneSettings& v) { v.BACKCOLOR = 0x603010; });
       }},
      {"a fish behind the sheet", false,
       [](CAquariumScene& s) { s.m_fishFrame.fish[0].drawing.vPos[2] = -93.0f; }},
      {"fish through the sheet and just in front of it", false,
       [](CAquariumScene& s) {
         s.m_fishFrame.fish[1].drawing.vPos[2] = -90.0f;
         s.m_fishFrame.fish[2].drawing.vPos[2] = -89.97f;
         s.m_fishFrame.fish[3].drawing.vPos[2] = -91.5f;
       }},
  };
  SetFish(1);
  const SceneSettings settings = scene_.Settings();
  unsigned char showHelp = 0;
  for (int frame = 0; frame < 60; ++frame) scene_.RenderFrame(showHelp);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int restoredBefore = 0, partial = 0, restoredAfter = 0;
    for (int frame = 0; frame < 12; ++frame) {
      scene_.StepScene(showHelp);
      const bool disturbed = frame >= 6;
      if (disturbed) c.change(scene_);
      grid_.BeginFrame(frame == 6 && c.changesEverywhere);
      drawer_.Mark(scene_, grid_);
      std::vector<unsigned char> drawn, whole;
      const bool inParts = DrawBothWays(drawn, whole);
      if (!disturbed) restoredBefore += partialRestored_ ? 1 : 0;
      partial += disturbed && inParts ? 1 : 0;
      restoredAfter += disturbed && inParts && partialRestored_ ? 1 : 0;
      EXPECT_TRUE(drawn == whole) << "frame " << frame;
    }
    EXPECT_GT(restoredBefore, 0) << "the copy was in use before the change";
    EXPECT_GE(partial, 5) << "frames after the change were drawn in parts";
    EXPECT_EQ(restoredAfter, partial) << "and over the copy";
    scene_.UseSettings(settings);
  }
}

// The help text stands still: a frame in parts keeps its pixels where no rectangle meets it, as
// long as it would look as it did (shown, unlit, in the same current colour). Any change of that
// look redraws it, and the frame is then the whole frame's. No fish and no bubbles here, so
// nothing else is redrawn.
TEST_F(DamageFrame, HelpTextThatLooksAsItDidIsKeptAndRedrawnWhenItsLookChanges) {
  struct Case {
    const char* what;
    void (*change)(CAquariumScene&);
    bool kept;  // nothing is redrawn
  };
  const Case cases[] = {
      {"the same look", [](CAquariumScene&) {}, true},
      {"another current colour", [](CAquariumScene&) { glColor4f(0.5f, 1.0f, 0.25f, 1.0f); },
       false},
      {"lighting left on", [](CAquariumScene&) { glEnable(GL_LIGHTING); }, false},
      {"the text goes", [](CAquariumScene& s) { s.m_bHelpShown = false; }, false},
  };
  SetFish(0);
  ChangeSettings(scene_, [](SceneSettings& v) { v.QIPAONUM = 110; });  // no bubbles
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    unsigned char showHelp = 1;
    std::vector<unsigned char> drawn, whole;
    for (int frame = 0; frame < 4; ++frame) {  // settled, and the copy taken
      scene_.StepScene(showHelp);
      grid_.BeginFrame(frame == 0);
      drawer_.Mark(scene_, grid_);
      DrawBothWays(drawn, whole);
    }
    scene_.StepScene(showHelp);
    ASSERT_TRUE(scene_.m_bHelpShown);
    grid_.BeginFrame(false);
    c.change(scene_);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    const GLboolean lit = glIsEnabled(GL_LIGHTING);
    drawer_.Mark(scene_, grid_);
    long area = 0;
    ASSERT_TRUE(grid_.RectsForAge(1, 400, rects_, area));
    EXPECT_EQ(rects_.empty(), c.kept);
    // Over a buffer painted over, a kept text is not drawn at all.
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    if (c.kept) glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
    drawer_.Draw(scene_, rects_.data(), static_cast<int>(rects_.size()));
    drawn = ReadRgb();
    if (lit) glEnable(GL_LIGHTING);
    glColor4fv(colour);
    scene_.DrawScene();
    whole = ReadRgb();
    if (c.kept) {
      std::size_t painted = 0;
      for (std::size_t i = 0; i < drawn.size(); i += 3)
        painted += drawn[i] == 255 && drawn[i + 1] == 0 && drawn[i + 2] == 255 ? 1 : 0;
      EXPECT_EQ(painted, drawn.size() / 3) << "the frame drew over what it keeps";
    } else {
      EXPECT_TRUE(drawn == whole) << "the text was not redrawn as the whole frame draws it";
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  }
}

// Every vertex the fish and bubble passes submit, as GL places it in the window, lies in a tile
// the scene marked for them: the marks are computed without GL, so this holds their projection
// to the drawing's own. (The help text is drawn from display lists, which feedback must not see;
// the pixel check above covers it.)
TEST_F(DamageFrame, MarksHoldEveryVertexTheFishAndBubblesSubmit) {
  SetFish(2);
  CAquariumScene& scene = scene_;
  DamageGrid& grid = grid_;
  unsigned char showHelp = 0;
  std::size_t vertices = 0;
  for (int frame = 1; frame <= 80; ++frame) {
    scene.StepScene(showHelp);
    grid.BeginFrame(false);
    drawer_.Mark(scene, grid);
    if (frame % 20 != 0) {
      scene.DrawScene();
      continue;
    }
    const auto polygons = CapturePolygons(
        [&] { scene.DrawScene(CAquariumScene::kFishLayer | CAquariumScene::kBubbleLayer); },
        1 << 22);
    int outside = 0;
    for (const FeedbackPolygon& p : polygons) {
      for (const FeedbackVertex& v : p) {
        ++vertices;
        const int x = std::min(kWidth - 1, std::max(0, static_cast<int>(v.x)));
        const int y = std::min(kHeight - 1, std::max(0, static_cast<int>(v.y)));
        outside += !grid.IsMarked(x / DamageGrid::kTileSize, y / DamageGrid::kTileSize);
      }
    }
    EXPECT_EQ(outside, 0) << "frame " << frame;
  }
  EXPECT_GT(vertices, 20000u) << "the fish were drawn";
}

}  // namespace
