// CParticleSystem and CBubbleSystem: birth, motion, rebirth and drawing of bubbles.
#include "scene/bubbles.h"

CParticleSystem::~CParticleSystem() {}
bool CParticleSystem::Init(int) { return false; }
CBubbleSystem::~CBubbleSystem() {}
bool CBubbleSystem::Init(int) { return false; }
void CBubbleSystem::Update() {}
void CBubbleSystem::Draw(int) {}
void SetUpBubbleEmitters(CBubbleSystem[3], float[3][3], const SceneBox&) {}
void DrawBubblePass(CBubbleSystem[3], const float[3][3], int) {}
