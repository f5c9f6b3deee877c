// CSceneDriver: the aquarium's frames for one host window, whatever the host: the scene, the
// frame cadence, the presenter and the help text's flag.
#pragma once
#include <cstdint>

#include "app/frame_pace.h"
#include "app/frame_rate_cap.h"
#include "scene/aquarium_scene.h"
#include "scene/redraw/frame_presenter.h"

// What a host shows the aquarium as. The interactive view on the primary display builds the
// help text's font and loads the settings, and shows the help text at first; a view on a
// further display has the settings already and shows no help text; a saver copy loads the
// settings, never shows the help text, has its scene built whole even without a temporary
// folder, and leaves its first frame unfogged so it does not flash white over a dark screen.
enum class SceneRole { kInteractive, kExtraDisplay, kSaver };

// The viewport and aspect that a size change sets for a client area of cx x cy pixels (a zero
// height counts as 1).
struct ClientProjection {
  int width, height;
  double aspect;
};
ClientProjection ProjectionForClientSize(int cx, int cy);

// A host keeps its window, its GL context and its input, and calls these with its context
// current: Build once, Resize and Expose as its window says, Tick on its timer (the driver
// decides whether a frame is due and how many steps it takes), Paint when the window asks for
// its pixels at once, and Free before the context goes.
class CSceneDriver {
 public:
  CSceneDriver() = default;
  CSceneDriver(const CSceneDriver&) = delete;
  CSceneDriver& operator=(const CSceneDriver&) = delete;

  // Builds the scene for a view of width x height pixels in the current context, as `role`
  // asks, with the settings as the file gives them. False when the temporary folder is
  // missing (never for a saver copy, whose scene is built whole in any case): the host says
  // so, and the frames show what needs none of the rest. The built-in pictures come from
  // `pictures` when given (see CAquariumScene::BuildScene).
  bool Build(int width, int height, SceneRole role, CScenePictures* pictures = nullptr);
  // The settings the scene draws with from the next frame on (the Fish Settings dialog applied
  // its counts).
  void UseSettings(const SceneSettings& settings) { m_scene.UseSettings(settings); }
  // At most `fps` frames a second (0: every tick), the scene still stepped at the 64 Hz pace.
  void SetMaxFps(int fps);
  // The window's client area is now cx x cy: the next frame is drawn whole, the viewport and
  // projection follow, and so does the scene when the size is another than it was built for.
  void Resize(int cx, int cy);
  // For a drawable whose size the platform does not follow (a daemon's window): it is
  // `width` x `height` pixels.
  void UseDrawableSize(int width, int height) { m_presenter.UseDrawableSize(width, height); }
  // Part of the window was covered: the next frame is drawn and shown whole.
  void Expose() { m_presenter.Invalidate(); }
  // One tick of the host's timer at `nowUs` on the monotonic clock: a frame when one is due,
  // with the steps the pace gives it, and any GL error it left reported. The steps taken (0:
  // no frame), for what the host counts in steps (the cursor's idle count).
  int Tick(int64_t nowUs);
  // The window asks for its pixels: a frame now, drawn and shown whole, whether due or not.
  int Paint(int64_t nowUs);
  // A frame the host asks for now, drawn into a buffer whose pixels are `bufferAge` frames old
  // (0: unknown), with the steps the pace gives it and any GL error it left reported; the
  // presenter's ChangedBoxes then say what it changed. The steps taken.
  int FrameForHost(int64_t nowUs, int bufferAge);
  // One frame: `steps` steps of the scene, then the drawing of what the last one left, shown
  // by the presenter (which redraws only what changed). The benchmark draws one step a frame.
  void DrawFrame(int steps = 1);
  // Releases the scene's and the presenter's GL objects while the context is still current.
  void Free();

  // The help text is shown; F1 inverts it, and the scene clears it when the text's time is up.
  unsigned char m_bShowHelp = 1;
  CAquariumScene m_scene;
  // Which timer ticks draw a frame (--max-fps); every one unless capped.
  CFrameRateCap m_frameCap;
  // How many steps each frame takes, so the scene keeps the 64 Hz pace.
  CFramePace m_pace;
  // Draws and shows the frames.
  CFramePresenter m_presenter;
};
