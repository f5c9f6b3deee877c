// Three columns of rising bubbles: the particle systems and their emitters.
#pragma once
#include <memory>

#include "scene/scene_box.h"

struct Particle {
  float x, y, z;           // position relative to the emitter
  float vx, vy, vz;        // velocity per frame
  float ax, ay, az;        // acceleration per frame
  float life, fade, size;  // remaining life, life lost per frame, half the quad's edge
  float r, g, b;           // 0..254, used only by coloured systems
};

// A bubble as a frame draws it: the quad's centre with this frame's shimmer, half its edge, and
// its colour (used only by coloured systems).
struct BubbleQuad {
  float x, y, z, s;
  unsigned char r, g, b;
};

class CParticleSystem {
 public:
  CParticleSystem() = default;
  CParticleSystem(const CParticleSystem&) = delete;
  CParticleSystem& operator=(const CParticleSystem&) = delete;
  virtual ~CParticleSystem();
  // Allocates `count` zeroed particles (replacing any earlier ones); false if that fails.
  virtual bool Init(int count);
  virtual void Update() = 0;

  int m_nCount = 0;
  Particle* m_pParticles = nullptr;
  int m_nAllocated = 0;  // particles in m_pParticles; m_nCount never exceeds it
};

// One column of bubbles. A frame steps it, then draws what the step kept: drawing `count`
// bubbles and then advancing them all comes to Step(count) and Draw(), with the same random
// numbers in the same order.
class CBubbleSystem : public CParticleSystem {
 public:
  ~CBubbleSystem() override;
  // Births `count` bubbles and loads the bubble picture; false only if allocation fails.
  bool Init(int count) override;
  // Advances the first m_nCount particles one frame, rebirthing those that left.
  void Update() override;
  // One frame: m_nCount = count (clamped to 0..allocated); the first m_nCount particles get
  // this frame's shimmer and are kept as they are now, to be drawn; then Update moves them on.
  // No GL.
  void Step(int count);
  // Draws the quads the last Step kept, with the bubble picture; a coloured system ends in
  // white.
  void Draw();
  // Step, leaving the GL state a Draw would have left (the bubble picture bound, the last
  // corner's texture coordinate, white for a coloured system): the priming frames, which no
  // one would see.
  void AdvanceWithoutDrawing(int count);

  unsigned char m_bColoured = 1;
  unsigned int m_texBubble = 0;
  // What the last Step kept: m_nQuads bubbles as they are drawn.
  std::unique_ptr<BubbleQuad[]> m_pQuads;
  int m_nQuads = 0;
};

// Places the three emitters below the box and primes the systems with 110 - qipaonum bubbles
// (scene initialisation).
void SetUpBubbleEmitters(CBubbleSystem systems[3], float emitters[3][3], const SceneBox& box,
                         int qipaonum);
// Moves the emitters below a new box. The bubbles on their way up keep their places in the
// scene (their heights above the emitter change by the emitter's move), so only the bubbles
// born from now on start at the new bottom.
void MoveBubbleEmitters(CBubbleSystem systems[3], float emitters[3][3], const SceneBox& box);

// The frame's bubble step: each system steps with 110 - qipaonum bubbles.
void StepBubblePass(CBubbleSystem systems[3], int qipaonum);
// Where the bubble pass puts the quads of the system whose emitter is `emitter`: the emitter
// moved by the pass's offset (5, -45, -60).
void BubblePassOrigin(const float emitter[3], float origin[3]);
// The frame's bubble pass: fog off, additive blending, no depth test; each system draws what
// its step kept, at its emitter plus (5, -45, -60); state restored afterwards.
void DrawBubblePass(CBubbleSystem systems[3], const float emitters[3][3]);
