// Three columns of rising bubbles: the particle systems and their emitters.
#pragma once
#include "scene/scene_box.h"

struct Particle {
  float x, y, z;           // position relative to the emitter
  float vx, vy, vz;        // velocity per frame
  float ax, ay, az;        // acceleration per frame
  float life, fade, size;  // remaining life, life lost per frame, half the quad's edge
  float r, g, b;           // 0..254, used only by coloured systems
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

class CBubbleSystem : public CParticleSystem {
 public:
  ~CBubbleSystem() override;
  // Births `count` bubbles and loads the bubble picture; false only if allocation fails.
  bool Init(int count) override;
  // Advances the first m_nCount particles one frame, rebirthing those that left.
  void Update() override;
  // Draws the first `count` particles (clamped to 0..allocated), then runs Update.
  void Draw(int count);
  // Everything Draw(count) does except the drawing: the same particles, random numbers and
  // current GL state (bound texture, colour, texture coordinate) come out of it.
  void AdvanceWithoutDrawing(int count);

  unsigned char m_bColoured = 1;
  unsigned int m_texBubble = 0;

 private:
  void Step(int count, bool draw);
};

// Places the three emitters and primes the systems (scene initialisation).
void SetUpBubbleEmitters(CBubbleSystem systems[3], float emitters[3][3], const SceneBox& box);

// The frame's bubble pass: fog off, additive blending, no depth test; each system drawn at
// its emitter plus (5, -45, -60) with 110 - qipaonum bubbles; state restored afterwards.
void DrawBubblePass(CBubbleSystem systems[3], const float emitters[3][3], int qipaonum);
