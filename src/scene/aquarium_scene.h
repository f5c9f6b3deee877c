// CAquariumScene: everything a frame steps and draws, with its build, resize, frame and free.
#pragma once

#include "fish/fish.h"
#include "fish/population.h"
#include "scene/backdrop.h"
#include "scene/backdrop_cache.h"
#include "scene/background.h"
#include "scene/bubbles.h"
#include "scene/damage_grid.h"
#include "scene/fish_pass.h"
#include "scene/scene_box.h"
#include "scene/scene_gl.h"

// The aquarium: the fish, the three bubble systems, the backdrop net, the textures, the phases
// and the help-frame counter. It holds no window. Whoever drives it (the view, a test, the
// benchmark) makes a GL context current, gives it the viewport's size, and lends each step
// the help text's flag and, where the cursor is ours, the cursor's idle count.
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

  // Scene initialisation, run once by the view's InitScene with the GL context current, for
  // a viewport of width x height pixels (the view passes the screen's size; a size that is not
  // positive keeps 1680 x 1050): the outline font, the GL state and light, the scene box and
  // the backdrop net; then, unless the temporary folder cannot be found, the built-in
  // pictures, the settings load, the bubble emitters, the fish slots and the first frame's
  // fog. False when the folder is missing: the caller says so, and the frames show what needs
  // none of the rest.
  //
  // A scene for a further display (kOtherDisplay) leaves out what the process has once: it
  // builds no outline font, since only the primary display shows the help text, and loads no
  // settings, since the primary scene's build has loaded them already. A saver copy's scene
  // (kSaver) is a primary one that is built whole even without a temporary folder, and true.
  //
  // A built-in picture that cannot be unpacked into the platform folder (none, read-only or
  // full) is read from the program's memory instead.
  enum class Role { kPrimary, kOtherDisplay, kSaver };
  bool BuildScene(int width, int height, Role role = Role::kPrimary);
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
  // caller's F1 flag `showHelp`, cleared when the text's 200 frames are up), the cursor's idle
  // count when `cursorIdle` is given (the cursor hides once it reaches 100), the cycling
  // background, the fish pass and the bubbles. No GL.
  void StepScene(unsigned char& showHelp, int* cursorIdle);
  // The frame's drawing of what the last step left, in order: projection, camera, viewport and
  // clear; the help text; the light level; the background quad; the fish; the backdrop sheet;
  // the bubbles; lighting off. `layers` leaves pieces out (the benchmark's floor).
  //
  // Given `rects` (rectCount of them, none overlapping another), the frame redraws only them:
  // the clear, the background quad and the sheet are cut to each rectangle in turn, and the
  // fish, bubbles and text, which MarkDamage put inside them, are drawn as they are. Every
  // pixel in the rectangles then ends as a whole frame would leave it, and the GL state too.
  // Where the context allows it, the clear, background and sheet are not drawn in the
  // rectangles but copied there from a cache of them (captured when the WholeView is not the
  // one it was captured for), at the clear's depth. That leaves each pixel the same when the
  // fish and the text the last MarkDamage placed all lie nearer than the sheet's nearest point
  // (then the sheet, drawn after them, hides nothing of them); otherwise the frame draws the
  // layers in each rectangle.
  void DrawScene(unsigned layers = kAllLayers, const DamageRect* rects = nullptr,
                 int rectCount = 0);
  // Marks in `grid`, for the drawing of what the last step left, the tiles its fish (quad by
  // quad), bubbles and help text (while shown) can draw on. No GL.
  void MarkDamage(DamageGrid& grid);

  // What every pixel of a drawing depends on, apart from where the fish, bubbles and text
  // are: when it is not what the last drawing had, the whole picture has changed.
  struct WholeView {
    int width, height;
    float cameraZ;
    bool fog;
    int backFixed, backColour, backGradient, backColour1, backColour2, backCycling;
    float backPhase;
    int backdropMode, showBackdrop, light;
    unsigned int backdropTexture;
    float sheetPhase;
    bool operator==(const WholeView& o) const;
    bool operator!=(const WholeView& o) const { return !(*this == o); }
  };
  // Whether the last DrawScene put the backdrop layers back from the cache (the benchmark's
  // figure).
  bool LastDrawRestored() const { return m_bLastRestored; }
  // The scene's WholeView for its next drawing (fog is read from the current GL context).
  WholeView WholeViewNow() const;
  // One whole frame of one step: StepScene, then DrawScene (tests and tools that draw frames
  // themselves). The view steps as many times as the ticks since its last frame, then its
  // CFramePresenter draws what changed and shows it.
  void RenderFrame(unsigned char& showHelp, int* cursorIdle);
  // Releases what BuildScene made in the GL context, which must still be current (the view's
  // OnDestroy runs it before it lets the context go): the font's display lists and every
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
  // Copies the clear, background and sheet into the rectangles from the cache, filling it first
  // when it holds another WholeView; false when the frame must draw them itself.
  bool RestoreBackdrop(const DamageRect* rects, int rectCount);
  // Whether the settings show the backdrop sheet (picture mode 0, the sheet turned on).
  static bool ShowsSheet();
  // The scene z of the nearest point of the layers that cover the view: the sheet when it is
  // shown, else the background quad.
  double NearestLayerZ() const;

  BackdropCache m_backdropCache;
  WholeView m_cachedView{};
  // The smallest scene z of the help text's boxes and of the fish the copy cannot serve (one not
  // wholly placed in the view, or behind the background quad's depth with no sheet shown) in the
  // last MarkDamage, and the step it was marked after (steps counted by StepScene).
  float m_fMarkedMinZ = 0.0f;
  // The window boxes of the fish that may lie behind the sheet in the last MarkDamage, over
  // which a frame put back from the copy draws the sheet again.
  DamageRect m_deepBoxes[kMaxFish];
  int m_nDeepBoxes = 0;
  unsigned m_nSteps = 0, m_nMarkedStep = ~0u;
  bool m_bLastRestored = false;

  bool m_bBuilt = false;    // BuildScene ran and FreeScene has not
  bool m_bHasFont = false;  // BuildScene made the outline font
  bool m_bBackdropPictureRefused = false;
};
