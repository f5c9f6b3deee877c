// One fish: its record, animation and swimming.
#pragma once

struct Oscillator {
  float fPhase;
  int nTicks;
  float fWaveNumber;
  float fAmplitude;
  float fPhaseStep;
};

class CFish {
 public:
  CFish();
  virtual ~CFish();

  // One frame of this fish, drawn as species `species`; the caller has bound the species
  // texture and translated to m_vPos.
  void Render(int species);
  void SetLimits(float minX, float maxX, float top, float bottom, float minZ, float maxZ);

  float m_vPos[3] = {0, 0, 0};
  float m_fSpeed = 0.1f;
};
