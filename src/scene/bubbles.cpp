// CParticleSystem and CBubbleSystem: birth, motion, rebirth and drawing of bubbles, and the
// three emitters with the frame's bubble step and pass.
#include "scene/bubbles.h"

#include <GL/gl.h>

#include <new>
#include <string>

#include "assets/built_in_picture.h"
#include "platform/os/rand.h"
#include "res/resource_ids.h"
#include "settings/windows_folder.h"

namespace {

constexpr int kBubblesPerColumn = 110;
constexpr int kPrimeFrames = 110;
constexpr float kRise = 0.0025f / 3.0f;  // upward acceleration per frame
constexpr float kStartLife = 200.0f;
// Heights relative to the emitter. Births start near -1 with no downward speed, so a bubble gets
// down to the floor only when MoveBubbleEmitters shifts it there.
constexpr float kFloor = -25.0f, kCeiling = 130.0f;
constexpr float kEmitterDepth[3] = {100.0f, 200.0f, 50.0f};
constexpr float kPassOffset[3] = {5.0f, -45.0f, -60.0f};
const char* const kBubblePicture = "Particle1";

float RandomX() { return static_cast<float>(plat::Rand() % 200 - 100); }
float RandomStartY() { return static_cast<float>(plat::Rand() % 9) * 0.005f - 1.0f; }
// The difference of two equal draws centres the sideways speed on zero and makes small drifts
// likelier than large ones; the extremes are about 0.063 a frame either way.
float RandomSpread() {
  // Two draws in a fixed order: the order of operands in one expression is unspecified.
  const int a = plat::Rand() % 9000;
  const int b = plat::Rand() % 9000;
  return static_cast<float>(a - b) * 0.000007f;
}
// From 0 to 2.45 a frame. At 2.45 a life of 200 runs out in 82 frames; at 0 it never does, and the
// bubble ends only by leaving the height range.
float RandomFade() { return static_cast<float>(plat::Rand() % 50) * 0.05f; }
// 110 - qipaonum without overflow for any settings value; Draw clamps the rest.
int BubbleCount(int qipaonum) {
  // Widened first because 110 minus a very negative int would overflow. A setting of 30 gives 80
  // bubbles, 200 gives 0 and -5 gives 110.
  const long long count = static_cast<long long>(kBubblesPerColumn) - qipaonum;
  return count < 0 ? 0 : count > kBubblesPerColumn ? kBubblesPerColumn : static_cast<int>(count);
}
void RandomColour(Particle& p) {
  p.r = static_cast<float>(plat::Rand() % 255);
  p.g = static_cast<float>(plat::Rand() % 255);
  p.b = static_cast<float>(plat::Rand() % 255);
}

// Emitter k below the box: at its bottom, and at its own depth behind the front.
void PlaceEmitter(float emitter[3], int k, const SceneBox& box) {
  emitter[0] = 0.0f;
  emitter[1] = box.yMin - 5.0f;
  // With zFront at -50 the three emitters lie at z = -150, -250 and -100.
  emitter[2] = box.zFront - kEmitterDepth[k];
}

// Restarts a bubble at the emitter but leaves its size alone, so that stays as Init drew it.
// Upward speed reaches about 0.378 here against 0.126 in Init, so reborn bubbles can start faster
// than the first ones.
void Rebirth(Particle& p) {
  p.x = RandomX();
  p.y = RandomStartY();
  p.z = static_cast<float>(plat::Rand() % 9000) * 0.000001f;
  p.vx = RandomSpread();
  p.vy = static_cast<float>(plat::Rand() % 9000) * 0.000042f;
  p.vz = static_cast<float>(plat::Rand() % 90000) * 0.000001f;
  p.ax = 0.0f;
  p.ay = kRise;
  p.az = 0.0f;
  p.life = kStartLife;
  p.fade = RandomFade();
  RandomColour(p);
}

}  // namespace

CParticleSystem::~CParticleSystem() { delete[] m_pParticles; }

bool CParticleSystem::Init(int count) {
  // The old array goes and the counts drop to zero before anything can fail, so a failed call
  // leaves an empty system and the destructor has nothing to free twice.
  delete[] m_pParticles;
  m_pParticles = nullptr;
  m_nCount = 0;
  m_nAllocated = 0;
  if (count < 0) return false;
  m_pParticles = new (std::nothrow) Particle[count]();
  if (m_pParticles == nullptr) return false;
  m_nCount = count;
  m_nAllocated = count;
  return true;
}

CBubbleSystem::~CBubbleSystem() = default;

bool CBubbleSystem::Init(int count) {
  m_pQuads.reset();
  m_nQuads = 0;
  if (!CParticleSystem::Init(count)) return false;
  m_pQuads.reset(new (std::nothrow) BubbleQuad[count]());
  if (!m_pQuads) {
    // Dropping the particles brings m_nAllocated back to 0, so a later Step clamps its count to 0
    // and never writes through the null m_pQuads.
    CParticleSystem::Init(0);
    return false;
  }
  for (int i = 0; i < m_nCount; ++i) {
    Particle& p = m_pParticles[i];
    p.x = RandomX();
    p.y = RandomStartY();
    p.z = static_cast<float>(plat::Rand() % 6) * 0.005f;
    p.vx = RandomSpread();
    p.vy = static_cast<float>(plat::Rand() % 9000) * 0.000042f * (1.0f / 3.0f);
    p.vz = static_cast<float>(plat::Rand() % 9000) * 0.000001f;
    p.ax = 0.0f;
    p.ay = kRise;
    p.az = 0.0f;
    p.life = kStartLife;
    // Half an edge of 0.2 to 2.1 units.
    p.size = static_cast<float>(plat::Rand() % 20 + 2) * 0.1f;
    p.fade = RandomFade();
    RandomColour(p);
  }

  LoadBuiltInPicture(res::kBubblePicture, GetWindowsFolder(), kBubblePicture,
                     BuiltInTexture::kSingleLevel, m_texBubble);
  return true;
}

// Position moves by the old velocity before the acceleration is added. Only ay is applied, as
// births set ax and az to zero. Particles from m_nCount up stand still and resume where they
// stopped when the count grows again.
void CBubbleSystem::Update() {
  for (int i = 0; i < m_nCount; ++i) {
    Particle& p = m_pParticles[i];
    p.x += p.vx;
    p.y += p.vy;
    p.z += p.vz;
    p.vy += p.ay;
    p.life -= p.fade;
    if (p.y <= kFloor || p.y >= kCeiling || p.life <= 0.0f) Rebirth(p);
  }
}

void CBubbleSystem::Step(int count) {
  if (count < 0) count = 0;
  // m_pQuads has m_nAllocated entries too, so this clamp bounds both arrays.
  if (count > m_nAllocated) count = m_nAllocated;
  m_nCount = count;
  for (int i = 0; i < m_nCount; ++i) {
    const Particle& p = m_pParticles[i];
    // A fresh shimmer every frame; the stored position is left alone.
    const float jx = static_cast<float>(plat::Rand() % 20) * 0.01f;
    const float jz = static_cast<float>(plat::Rand() % 20) * 0.01f;
    m_pQuads[i] = BubbleQuad{p.x + jx,
                             p.y,
                             p.z + jz,
                             p.size,
                             static_cast<unsigned char>(p.r),
                             static_cast<unsigned char>(p.g),
                             static_cast<unsigned char>(p.b)};
  }
  m_nQuads = m_nCount;
  // Moving comes after the copy, so the quads show the positions before this frame's motion, and a
  // bubble that ends now is still drawn once more where it was.
  Update();
}

void CBubbleSystem::Draw() {
  glBindTexture(GL_TEXTURE_2D, m_texBubble);
  glBegin(GL_QUADS);
  for (int i = 0; i < m_nQuads; ++i) {
    const BubbleQuad& q = m_pQuads[i];
    // An uncoloured system sets no colour and takes whatever is current.
    if (m_bColoured) glColor3ub(q.r, q.g, q.b);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(q.x - q.s, q.y - q.s, q.z);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(q.x - q.s, q.y + q.s, q.z);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(q.x + q.s, q.y + q.s, q.z);
    // AdvanceWithoutDrawing repeats this last coordinate, so the two must change together. The
    // corners run clockwise seen from +z, which GL's default winding counts as a back face.
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(q.x + q.s, q.y - q.s, q.z);
  }
  glEnd();
  if (m_bColoured) glColor3ub(255, 255, 255);
}

void CBubbleSystem::AdvanceWithoutDrawing(int count) {
  Step(count);
  glBindTexture(GL_TEXTURE_2D, m_texBubble);
  if (m_nQuads > 0) glTexCoord2f(0.0f, 1.0f);  // the current coordinate the last corner leaves
  if (m_bColoured) glColor3ub(255, 255, 255);
}

void SetUpBubbleEmitters(CBubbleSystem systems[3], float emitters[3][3], const SceneBox& box,
                         int qipaonum) {
  for (int k = 0; k < 3; ++k) {
    PlaceEmitter(emitters[k], k, box);
    // Room for the full 110 whatever the setting, so a later step can raise the count without
    // allocating.
    systems[k].Init(kBubblesPerColumn);
    systems[k].m_bColoured = 0;
    // Spread the columns out before the first frame. Drawn, these frames would land in a
    // buffer the first frame clears, so they only move the bubbles.
    for (int f = 0; f < kPrimeFrames; ++f) systems[k].AdvanceWithoutDrawing(BubbleCount(qipaonum));
  }
}

void MoveBubbleEmitters(CBubbleSystem systems[3], float emitters[3][3], const SceneBox& box) {
  for (int k = 0; k < 3; ++k) {
    // Saved first because PlaceEmitter overwrites the emitter in place.
    const float was[3] = {emitters[k][0], emitters[k][1], emitters[k][2]};
    PlaceEmitter(emitters[k], k, box);
    const float dx = was[0] - emitters[k][0], dy = was[1] - emitters[k][1],
                dz = was[2] - emitters[k][2];
    CBubbleSystem& s = systems[k];
    // Covers the idle particles past m_nCount too. If the emitter drops from y = -30 to -50, dy is
    // 20: a bubble at 10 becomes 30 and stays at -20 in the scene. One pushed past the ceiling is
    // reborn at the next Update.
    for (int i = 0; i < s.m_nAllocated; ++i) {
      s.m_pParticles[i].x += dx;
      s.m_pParticles[i].y += dy;
      s.m_pParticles[i].z += dz;
    }
    // What the last step kept too, for a drawing that comes before the next step.
    for (int i = 0; i < s.m_nQuads; ++i) {
      s.m_pQuads[i].x += dx;
      s.m_pQuads[i].y += dy;
      s.m_pQuads[i].z += dz;
    }
  }
}

void StepBubblePass(CBubbleSystem systems[3], int qipaonum) {
  for (int k = 0; k < 3; ++k) systems[k].Step(BubbleCount(qipaonum));
}

void BubblePassOrigin(const float emitter[3], float origin[3]) {
  // DrawBubblePass forms the same sum in its glTranslatef call; keep the two in step.
  for (int c = 0; c < 3; ++c) origin[c] = emitter[c] + kPassOffset[c];
}

void DrawBubblePass(CBubbleSystem systems[3], const float emitters[3][3]) {
  glPushMatrix();
  glDisable(GL_FOG);
  // Adding light gives the same result in any order, so the bubbles need no sorting by depth.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glEnable(GL_BLEND);
  // This also stops depth writes, so bubbles cover what is already drawn and hide nothing drawn
  // later.
  glDisable(GL_DEPTH_TEST);
  for (int k = 0; k < 3; ++k) {
    glPushMatrix();
    glTranslatef(emitters[k][0] + kPassOffset[0], emitters[k][1] + kPassOffset[1],
                 emitters[k][2] + kPassOffset[2]);
    systems[k].Draw();
    glPopMatrix();
  }
  // Blending ends off and the depth test on, whatever they were before the pass; fog stays off and
  // the blend function stays additive.
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glPopMatrix();
}
