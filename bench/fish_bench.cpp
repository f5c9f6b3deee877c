// CPU time of the fish pass for 50 fish per frame: the simulation steps alone (no GL), and
// the whole pass with its geometry submitted to an offscreen OSMesa context.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstring>

#include "fish/fish.h"
#include "fish/population.h"
#include "offscreen_gl.h"
#include "scene/fish_pass.h"
#include "scene/scene_gl.h"

namespace {

// Fifty fish placed as the scene places them, five of every species, already swimming.
struct School {
  CFish fish[kMaxFish];
  FishPassFrame frame;
  School() {
    PlaceFishSlots(fish, -25, 25);  // the box of a 1024 x 768 screen
    for (int32_t& c : g_nFishCount) c = 5;
  }
};

// The pass's step: every fish's step, then the separation pass after each.
void SimulateFrame(School& school) {
  StepFishPass(school.fish, g_nFishCount, kMaxFish, school.frame);
  benchmark::DoNotOptimize(school.frame);
}

void BM_FishSimulation(benchmark::State& state) {
  static School school;
  for (auto _ : state) SimulateFrame(school);
  state.SetLabel("50 fish, no GL");
}
BENCHMARK(BM_FishSimulation)->Unit(benchmark::kMicrosecond);

// The frame's fish pass into a 64 x 64 OSMesa context, with the scene's own GL state, view and
// light, finished every frame so the driver's work is counted.
// state.range(0): 1 culls every face, so only the submission and the vertex stage count.
void BM_FishPassSubmitted(benchmark::State& state) {
  OffscreenGl gl(64, 64);
  if (!gl.ok()) {
    state.SkipWithError("no OSMesa context");
    return;
  }
  SetUpSceneGl();
  glDisable(GL_BLEND);  // as every frame after the first leaves it
  SetLightLevel(0);
  GLuint tex[12];
  glGenTextures(12, tex);
  std::uint8_t px[16 * 16 * 3];
  std::memset(px, 180, sizeof px);
  for (GLuint t : tex) {
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 16, 16, 0, GL_RGB, GL_UNSIGNED_BYTE, px);
  }
  if (state.range(0)) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT_AND_BACK);
  }
  static School school;
  for (auto _ : state) {
    SetUpFrameView(64, 64);
    StepFishPass(school.fish, g_nFishCount, kMaxFish, school.frame);
    DrawFishPass(school.fish, tex, school.frame);
    glFinish();
  }
  state.SetLabel(state.range(0) ? "50 fish, OSMesa, faces culled" : "50 fish, 64 x 64 OSMesa");
}
BENCHMARK(BM_FishPassSubmitted)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
