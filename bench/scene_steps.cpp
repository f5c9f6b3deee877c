// SpreadFishCounts, DrawFloorFrame and SimulateFrame.
#include "scene_steps.h"

#include <GL/gl.h>

#include "app/aquarium_view.h"
#include "fish/population.h"
#include "platform/gl/gl_context.h"
#include "settings/scene_settings.h"

void SpreadFishCounts(int fish) {
  if (fish < 0) fish = 0;
  if (fish > kMaxFish) fish = kMaxFish;
  int32_t counts[kSpeciesCount];
  for (int j = 0; j < kSpeciesCount; ++j)
    counts[j] = fish / kSpeciesCount + (j < fish % kSpeciesCount ? 1 : 0);
  ApplyFishCounts(counts);
}

void DrawFloorFrame(CAquariumView& view, bool blackLayer) {
  // The scene leaves out the fixed-colour quad only while it is black, so one step of red, a
  // colour no eye tells from black, has it drawn with the same fill.
  CAquariumScene& scene = view.m_driver.m_scene;
  const SceneSettings settings = scene.Settings();
  if (blackLayer && settings.BACK_GUDING != 0 && (settings.BACKCOLOR & 0xFFFFFF) == 0) {
    SceneSettings red = settings;
    red.BACKCOLOR = 1;
    scene.UseSettings(red);
  }
  scene.DrawScene(CAquariumScene::kBackgroundLayer | CAquariumScene::kBackdropLayer);
  scene.UseSettings(settings);
  glFinish();
  plat::GlContext::SwapCurrentBuffers();
  // The view's next frame cannot build on a back buffer that holds this one.
  view.m_driver.m_presenter.Invalidate();
}

void SimulateFrame(CAquariumView& view) {
  view.m_driver.m_scene.StepScene(view.m_driver.m_bShowHelp);
}
