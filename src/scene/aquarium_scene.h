// CAquariumScene: everything a frame steps and draws, with its build, resize, frame and free.
#pragma once

#include "fish/fish.h"
#include "fish/population.h"
#include "scene/backdrop.h"
#include "scene/background.h"
#include "scene/bubbles.h"
#include "scene/damage_rect.h"
#include "scene/fish_pass.h"
#include "scene/help_text.h"
#include "scene/scene_box.h"
#include "scene/scene_gl.h"
#include "settings/scene_settings.h"

class CScenePictures;

// The aquarium: the fish, the three bubble systems, the backdrop net, the textures, the phases
// and the help-frame counter. It holds no window and no cursor, and reads no settings file.
// Whoever drives it (the scene driver, a test, the benchmark) makes a GL context current, gives
// it the viewport's size and the settings it draws with, and lends each step the help text's
// flag.
//
// A frame is StepScene then DrawScene. The step does the frame's simulation, with its random
// numbers in the frame's order; the drawing draws the fish and the bubbles as they were before
// the step moved them, as a frame always has. Several steps may come before one drawing.
class CAquariumScene {
 public:
  // Pieces of the drawing, for DrawScene; a frame draws them all.
  enum Layer : unsigned {
    kHelpTextLayer = 1u << 0,
    kBackgroundLayer = 1u << 1,
    kFishLayer = 1u << 2,
    kBackdropLayer = 1u << 3,
    kBubbleLayer = 1u << 4,
    kAllLayers = (1u << 5) - 1,
  };

  CAquariumScene();
  ~CAquariumScene();
  CAquariumScene(const CAquariumScene&) = delete;
  CAquariumScene& operator=(const CAquariumScene&) = delete;

  // Scene initialisation, run once by the driver's Build with the GL context current, for a
  // viewport of width x height pixels (a size that is not positive keeps 1680 x 1050) and the
  // values of `settings`: the outline font, the GL state and light, the scene box and the
  // backdrop net; then, unless the temporary folder cannot be found, the built-in pictures, the
  // bubble emitters, the fish slots and the first frame's fog. False when the folder is
  // missing: the caller says so, and the frames show what needs none of the rest.
  //
  // A scene for a further display (kOtherDisplay) builds no outline font, since only the
  // primary display shows the help text. A saver copy's scene (kSaver) is a primary one that is
  // built whole even without a temporary folder, and true. The user's own backdrop picture
  // (BackdropPicture) replaces the reef's image on the sheet when the sheet is shown.
  //
  // A built-in picture that cannot be unpacked into the platform folder (none, read-only or
  // full) is read from the program's memory instead. With `pictures`, the pictures are taken
  // from there (unpacked ahead where they were), otherwise unpacked here.
  enum class Role { kPrimary, kOtherDisplay, kSaver };
  bool BuildScene(int width, int height, const SceneSettings& settings, Role role = Role::kPrimary,
                  CScenePictures* pictures = nullptr);
  // The settings the next steps and drawings use (the Fish Settings dialog changed the counts).
  void UseSettings(const SceneSettings& settings) { m_settings = settings; }
  const SceneSettings& Settings() const { return m_settings; }
  // Leaves the first frame unfogged, so it looks like every later one. The program's own first
  // frame is fogged white; a saver copy blanking a dark screen would flash with it.
  void SkipFirstFrameFog();
  // Follows a viewport of width x height pixels, for a window whose size changes (the
  // full-screen view keeps the screen's size and never calls it): the frustum and viewport of
  // the next frames, and the scene box with what is measured against it, the backdrop net (at
  // the same sway), the bubble emitters and the fish's limits. Nothing moves at once except
  // what the new box would leave outside: the bubbles on their way up keep their places, as do
  // the fish, except a fish beyond a top or bottom that came closer, which is put on it. A
  // size that is not positive changes nothing.
  void Resize(int width, int height);
  // One frame's simulation, in the frame's order: the warm-up count, the help frames (the
  // caller's F1 flag `showHelp`, cleared when the text's 200 frames are up), the cycling
  // background, the fish pass and the bubbles. No GL.
  void StepScene(unsigned char& showHelp);

  // How a frame in parts reaches the pixels (see DrawScene): the rectangles it redraws (none
  // overlapping another), and whether the clear, the background quad and the sheet are in them
  // already, put back from a copy; then the sheet is drawn again only over `sheetBoxes`, where
  // a fish may lie behind it. Of the help text only the glyphs in `helpGlyphs` are drawn: the
  // others lie outside the rectangles and are kept as the buffer holds them.
  struct PartFrame {
    const DamageRect* rects;
    int rectCount;
    bool restored;
    const DamageRect* sheetBoxes;
    int sheetBoxCount;
    HelpTextGlyphs helpGlyphs;
  };
  // The frame's drawing of what the last step left, in order: projection, camera, viewport and
  // clear; the help text; the light level; the background quad; the fish; the backdrop sheet;
  // the bubbles; lighting off. `layers` leaves pieces out (the benchmark's floor).
  //
  // Given `part`, the frame redraws only its rectangles: the clear, the background quad and
  // the sheet are cut to each rectangle in turn (or left as the copy put them back), and the
  // fish, bubbles and text, which the caller has found to lie inside them, are drawn as they
  // are. Every pixel in the rectangles then ends as a whole frame would leave it, and the GL
  // state too.
  void DrawScene(unsigned layers = kAllLayers, const PartFrame* part = nullptr);
  // The first piece of every drawing: projection, camera and viewport.
  void SetUpCamera() const;
  // The layers that cover the whole view, drawn whole as a frame draws them: the clear, the
  // light level, the background quad and, when shown, the sheet (a copy of them is kept).
  void DrawViewLayers() const;
  // Whether the settings show the backdrop sheet (picture mode 0, the sheet turned on).
  bool ShowsSheet() const;
  // The scene z of the nearest point of the layers that cover the view: the sheet when it is
  // shown, else the background quad.
  double NearestLayerZ() const;
  // Steps taken since the scene was made.
  unsigned Steps() const { return m_nSteps; }
  // One whole frame of one step: StepScene, then DrawScene (tests and tools that draw frames
  // themselves). The scene driver steps as many times as the ticks since its last frame, then
  // its CFramePresenter draws what changed and shows it.
  void RenderFrame(unsigned char& showHelp);
  // Releases what BuildScene made in the GL context, which must still be current (the driver's
  // Free runs it before the host lets the context go): the font's display lists and every
  // texture. Once is enough; nothing when BuildScene never ran.
  void FreeScene();

  // True when the build was to show BackdropPicture on the sheet and could not decode it: the
  // sheet shows the built-in reef, and the caller reports the picture.
  bool BackdropPictureRefused() const { return m_bBackdropPictureRefused; }

  // Frames stepped so far, up to 50: slot i takes part from frame i on.
  int m_nWarmup = 0;
  // The viewport in pixels.
  int m_nViewWidth = 1680, m_nViewHeight = 1050;
  float m_fCameraZ = kCameraZ;
  SceneBox m_sceneBox;
  unsigned int m_texBackdrop = 0;
  unsigned int m_texFish[12] = {};  // by species; the program carries ten pictures
  CBubbleSystem m_bubbles[3];
  float m_vEmitter[3][3] = {};
  BackdropNet m_net;
  SheetPhase m_sheetPhase;
  BackgroundPhase m_backPhase;
  // Frames the help text has been shown since it was last hidden by expiry.
  int m_nHelpFrames = 0;
  CFish m_fish[kMaxFish];

  // What the last StepScene left for DrawScene (the bubbles keep theirs themselves).
  bool m_bHelpShown = false;
  FishPassFrame m_fishFrame;

 private:
  // The viewport's size (when positive) and the scene box for it.
  void ComputeSceneBounds(int width, int height);
  // The sheet as a frame draws it, with the model-view matrix kept.
  void DrawSheet() const;

  SceneSettings m_settings;
  unsigned m_nSteps = 0;
  bool m_bBuilt = false;    // BuildScene ran and FreeScene has not
  bool m_bHasFont = false;  // BuildScene made the outline font
  bool m_bBackdropPictureRefused = false;
};
