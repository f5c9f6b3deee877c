// CPU time of the fish pass for 50 fish per frame: the simulation steps alone (no GL), and
// the whole pass with its geometry submitted to an offscreen OSMesa context.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstring>

#include "fish/fish.h"
#include "fish/population.h"
#include "offscreen_gl.h"

namespace {

// Fifty fish placed as the scene places them, five of every species, already swimming.
struct School {
  CFish fish[kMaxFish];
  School() {
    SceneBox box;
    box.xMin = -49, box.xMax = 49, box.yMin = -25, box.yMax = 25, box.zFront = -50;
    PlaceFishSlots(fish, box);
    for (int32_t& c : g_nFishCount) c = 5;
  }
};

// Everything Render does except the drawing, then the separation pass.
void SimulateFrame(School& school) {
  const int total = ComputeSpeciesRanges(g_nFishCount).total;
  for (int i = 0; i < total && i < kMaxFish; ++i) {
    CFish& f = school.fish[i];
    FishPose pose;
    f.Animate(pose);
    f.EasePitch();
    f.Wander();
    benchmark::DoNotOptimize(pose);
    f.Move();
    f.UpdateBox();
    KeepFishApart(school.fish, total, i);
  }
}

void BM_FishSimulation(benchmark::State& state) {
  static School school;
  for (auto _ : state) SimulateFrame(school);
  state.SetLabel("50 fish, no GL");
}
BENCHMARK(BM_FishSimulation)->Unit(benchmark::kMicrosecond);

// The frame's fish pass into a 64 x 64 OSMesa context, lit and textured as in the scene,
// finished every frame so the driver's work is counted.
// state.range(0): 1 culls every face, so only the submission and the vertex stage count.
void BM_FishPassSubmitted(benchmark::State& state) {
  OffscreenGl gl(64, 64);
  if (!gl.ok()) {
    state.SkipWithError("no OSMesa context");
    return;
  }
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-0.4, 0.4, -0.4, 0.4, 1, 1000);
  glMatrixMode(GL_MODELVIEW);
  const GLfloat one[4] = {1, 1, 1, 1}, position[4] = {1000, -1000, 1000, 1};
  glLoadIdentity();
  glLightfv(GL_LIGHT1, GL_AMBIENT, one);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, one);
  glLightfv(GL_LIGHT1, GL_POSITION, position);
  glEnable(GL_LIGHT1);
  glEnable(GL_LIGHTING);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_DEPTH_TEST);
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
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glTranslatef(0, 0, -7);
    RenderFishPass(school.fish, tex, 50);
    glFinish();
  }
  state.SetLabel(state.range(0) ? "50 fish, OSMesa, faces culled" : "50 fish, 64 x 64 OSMesa");
}
BENCHMARK(BM_FishPassSubmitted)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
