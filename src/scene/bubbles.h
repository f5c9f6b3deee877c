// Three columns of rising bubbles: the particle systems and their emitters.
#pragma once
#include "scene/scene_box.h"

struct Particle {
  float x, y, z;
  float vx, vy, vz;
  float ax, ay, az;
  float life, fade, size;
  float r, g, b;
};

class CParticleSystem {
 public:
  virtual ~CParticleSystem();
  virtual bool Init(int count);
  virtual void Update() = 0;

  int m_nCount = 0;
  Particle* m_pParticles = nullptr;
};

class CBubbleSystem : public CParticleSystem {
 public:
  ~CBubbleSystem() override;
  bool Init(int count) override;
  void Update() override;
  void Draw(int count);

  unsigned char m_bColoured = 1;
  unsigned int m_texBubble = 0;
};

// Places the three emitters and primes the systems (scene initialisation).
void SetUpBubbleEmitters(CBubbleSystem systems[3], float emitters[3][3], const SceneBox& box);

// The frame's bubble pass: fog off, additive blending, no depth test; each system drawn at
// its emitter plus (5, -45, -60) with 110 - qipaonum bubbles; state restored afterwards.
void DrawBubblePass(CBubbleSystem systems[3], const float emitters[3][3], int qipaonum);
