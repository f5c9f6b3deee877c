// CSceneDriver: the scene's build by role, the frame cadence, the projection on a size change,
// the GL error check and the release.
#include "app/scene_driver.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "platform/os/folders.h"
#include "platform/os/log.h"
#include "settings/scene_settings.h"
#include "settings/settings.h"

namespace {

// Debug builds (QUILLFIN_GL_CHECKS) name every GL error a frame left behind, so a long run
// shows a state leak the picture would hide; other builds do nothing.
void ReportGlErrors() {
#ifdef QUILLFIN_GL_CHECKS
  static unsigned long s_frame = 0;
  ++s_frame;
  for (int i = 0; i < 8; ++i) {  // a lost context may report forever
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) break;
    plat::Log("GL error 0x%04x after frame %lu", error, s_frame);
  }
#endif
}

// Sets the viewport and a 45-degree perspective for a client area of cx x cy pixels in the
// current context, and leaves the model-view matrix the identity. The next frame replaces both
// with its own.
void ApplyClientProjection(int cx, int cy) {
  const ClientProjection p = ProjectionForClientSize(cx, cy);
  glViewport(0, 0, p.width, p.height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, p.aspect, 0.1, 400.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

}  // namespace

ClientProjection ProjectionForClientSize(int cx, int cy) {
  if (cy == 0) cy = 1;
  return {cx, cy, static_cast<double>(cx) / cy};
}

bool CSceneDriver::Build(int width, int height, SceneRole role, CScenePictures* pictures) {
  m_presenter.Release();  // a new context: what the last one answered does not hold
  m_bShowHelp = role == SceneRole::kInteractive ? 1 : 0;
  // The settings file is read by the first scene a process builds (a further display's finds
  // it read); the main window's only where the temporary folder is found, without which its
  // scene is left unbuilt, while a saver copy's scene is built whole in any case.
  // A saver reads it once however many displays or outputs it covers, so what the load says of
  // the file's keys is said once too.
  static bool s_saverReadSettings = false;
  const bool haveTemp = !plat::Folders::TempPath().empty();
  if (role == SceneRole::kSaver && !s_saverReadSettings) {
    LoadSettings();
    s_saverReadSettings = true;
  } else if (role == SceneRole::kInteractive && haveTemp) {
    LoadSettings();
  }
  CAquariumScene::Role sceneRole = CAquariumScene::Role::kPrimary;
  if (role == SceneRole::kExtraDisplay) sceneRole = CAquariumScene::Role::kOtherDisplay;
  if (role == SceneRole::kSaver) sceneRole = CAquariumScene::Role::kSaver;
  const bool built = m_scene.BuildScene(width, height, CurrentSceneSettings(), sceneRole, pictures);
  if (role == SceneRole::kSaver) m_scene.SkipFirstFrameFog();
  return built;
}

void CSceneDriver::SetMaxFps(int fps) {
  m_frameCap.SetMaxFps(fps);
  m_pace.SetMaxFps(fps);
}

void CSceneDriver::Resize(int cx, int cy) {
  m_presenter.Invalidate();
  ApplyClientProjection(cx, cy);
  // A full-screen window keeps the size the scene was built for.
  if (cx > 0 && cy > 0 && (cx != m_scene.m_nViewWidth || cy != m_scene.m_nViewHeight))
    m_scene.Resize(cx, cy);
}

int CSceneDriver::Tick(int64_t nowUs) {
  if (!m_frameCap.FrameDue(nowUs)) return 0;
  const int steps = m_pace.StepsForFrame(nowUs);
  DrawFrame(steps);
  ReportGlErrors();
  return steps;
}

int CSceneDriver::Paint(int64_t nowUs) {
  // What covered the window has left its own pixels there.
  m_presenter.Invalidate();
  const int steps = m_pace.StepsForFrame(nowUs);
  DrawFrame(steps);
  return steps;
}

int CSceneDriver::FrameForHost(int64_t nowUs, int bufferAge) {
  m_presenter.UseHostBufferAge(bufferAge);
  const int steps = m_pace.StepsForFrame(nowUs);
  DrawFrame(steps);
  ReportGlErrors();
  return steps;
}

void CSceneDriver::DrawFrame(int steps) {
  for (int i = 0; i < steps; ++i) m_scene.StepScene(m_bShowHelp);
  m_presenter.DrawFrame(m_scene);
}

void CSceneDriver::Free() {
  m_scene.FreeScene();
  m_presenter.Release();
}
