// CFish: construction, a frame's Step and Draw (Render is both), and the animation values a step
// computes first (jaws, turning and bend, the six travelling waves).
#include "fish/fish.h"

#include <GL/gl.h>

#include <cmath>
#include <limits>

#include "platform/os/rand.h"

namespace {

constexpr float kTwoPi = 6.283185f;
constexpr float kDegToRad = 0.017453292f;

// Wave constants in radians: wave number per point and phase advance per step.
constexpr float kPiOver4 = 0.7853981f;
constexpr float kPiOver6 = 0.5235988f;
constexpr float kPiOver8 = 0.3926991f;
constexpr float kPiOver10 = 0.3141592f;
constexpr float kPiOver12 = 0.2617994f;
constexpr float kPiOver16 = 0.1963495f;
constexpr float kTailAmplitude = 0.02f;

constexpr int kBodyPeriod = 5;
constexpr int kFinPeriod = 7;

constexpr Oscillator MakeOscillator(float waveNumber, float phaseStep, float amplitude = 0) {
  return Oscillator{0, 0, waveNumber, amplitude, phaseStep};
}

// Advances the oscillator by one tick; the phase steps every `period` ticks and restarts
// at exactly 0 once it passes one turn.
void Tick(Oscillator& osc, int period) {
  int old = osc.nTicks;
  osc.nTicks = old + 1;
  if (old > period - 2) {
    osc.fPhase += osc.fPhaseStep;
    osc.nTicks = 0;
  }
  if (osc.fPhase > kTwoPi) osc.fPhase = 0;
}

// out[i] = value(i, sin(i k + phase)) for i in [begin, end).
template <class Value>
void SampleWave(const Oscillator& osc, float* out, int begin, int end, Value value) {
  for (int i = begin; i < end; ++i)
    out[i] = value(i, std::sin(static_cast<float>(i) * osc.fWaveNumber + osc.fPhase));
}

}  // namespace

CFish::CFish()
    : m_nSize(plat::Rand() % 7 + 2),
      m_bMouthClosed(true),
      m_fSpeed(0.1f),
      m_fTargetPitch(static_cast<float>(plat::Rand() % 45)),
      m_fTargetHeading(static_cast<float>(plat::Rand() % 180)),
      m_fPitch(0),
      m_fHeading(0),
      m_nHeadingTicks(0),
      m_bTurnDone(false),
      m_bBendSettled(false),
      m_nStationAngle{},
      m_fTurnStart(0),
      m_oscBody(MakeOscillator(kPiOver12, kPiOver4)),
      m_nMouthTicks(plat::Rand() % 15),
      m_fLowerJawStep(0.003f),
      m_fUpperJawStep(0.003f),
      m_oscDorsal(MakeOscillator(kPiOver16, kPiOver6)),
      m_oscPectoral(MakeOscillator(kPiOver16, kPiOver6)),
      m_oscPelvic(MakeOscillator(kPiOver8, kPiOver6)),
      m_oscAnal(MakeOscillator(kPiOver10, kPiOver4)),
      m_oscTail(MakeOscillator(kPiOver10, kPiOver4, kTailAmplitude)),
      m_vPos{0, 0, 0},
      m_bHeadMinusX(false),
      m_bPitchUp(false),
      m_bHeadMinusZ(false),
      m_bHeadPlusZ(false),
      m_bAimMinusX(false),
      m_bAimPlusX(false),
      m_bAimMinusZ(false),
      m_bAimPlusZ(false),
      m_fMinX(0),
      m_fMaxX(0),
      m_fMaxY(0),
      m_fMinY(0),
      m_fMinZ(0),
      m_fMaxZ(0),
      m_nWallState(0),
      m_nWanderTicks(plat::Rand() % 200),
      m_fLength(1.0f),
      m_fWidth(0.36675f),
      m_fHeight(0.331898f),
      m_vNose{0, 0, 0},
      m_vTail{0, 0, 0},
      m_bCrowded(false),
      m_fBuiltAngle(std::numeric_limits<float>::quiet_NaN()),
      m_vBuiltAxis{0, 0, 0} {
  MakeIdentity(m_matRotation);
  // Until the first UpdateBox the boxes are inside out, so they overlap nothing: a fish
  // the warm-up has not drawn yet must not push the others away.
  constexpr float kBig = std::numeric_limits<float>::max();
  m_boxBody = FishBox{-kBig, kBig, -kBig, kBig, -kBig, kBig};
  m_boxSpacing = m_boxBody;
}

CFish::~CFish() {}

void CFish::Render(int species) {
  FishDrawing drawing;
  Step(drawing);
  Draw(species, drawing);
}

void CFish::Step(FishDrawing& drawing) {
  Animate(drawing.pose);
  EasePitch();
  drawing.fPitch = m_fPitch;
  drawing.fHeading = m_fHeading;
  Wander();  // changes the targets, the speed and the mouth, none of what is drawn now
  for (int c = 0; c < 3; ++c) drawing.vPos[c] = m_vPos[c];
  Move();
  UpdateBox();
}

void CFish::Draw(int species, const FishDrawing& drawing) {
  glPushMatrix();
  glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);  // model z becomes scene y
  const float h = drawing.fHeading * kDegToRad;
  glRotatef(-drawing.fPitch, std::sin(h), -std::cos(h), 0.0f);
  DrawPieces(species, drawing.pose, drawing.detail);
  glPopMatrix();
}

void CFish::EasePitch() {
  if (m_fPitch < m_fTargetPitch) m_fPitch += 1;
  if (m_fPitch > m_fTargetPitch) m_fPitch -= 1;
}

void CFish::Animate(FishPose& pose) {
  pose = FishPose{};
  const float s = static_cast<float>(m_nSize);

  // Mouth: the lower jaw uses the flag from before the toggle, the upper jaw the new one.
  if (!m_bMouthClosed)
    for (int i = 0; i < 5; ++i) pose.J[i] = s * m_fLowerJawStep * static_cast<float>(6 - i);
  int oldMouth = m_nMouthTicks;
  m_nMouthTicks = oldMouth + 1;
  int r = plat::Rand() % 10;
  if (oldMouth > 15 + r) {
    m_nMouthTicks = 0;
    m_bMouthClosed = !m_bMouthClosed;
  }
  if (!m_bMouthClosed)
    for (int i = 0; i < 6; ++i) pose.K[i] = s * m_fUpperJawStep * static_cast<float>(7 - i);

  // Turning: the heading eases 2 degrees every third frame; while it does, the stations
  // trail the head; afterwards they step onto the target about one degree per frame.
  const float t = m_fTargetHeading;
  if (std::fabs(m_fTurnStart - t) > 0.01f) {
    m_bTurnDone = false;
    m_bBendSettled = false;
    m_fTurnStart = t;
  }
  int oldHeading = m_nHeadingTicks;
  m_nHeadingTicks = oldHeading + 1;
  if (oldHeading > 1) {
    if (!m_bTurnDone) {
      if (m_fHeading < t) {
        m_fHeading += 2;
        if (m_fHeading > t) m_fHeading = t;
      } else if (m_fHeading > t) {
        m_fHeading -= 2;
        if (m_fHeading < t) m_fHeading = t;
      }
      if (static_cast<int>(m_fHeading - t) == 0) m_bTurnDone = true;
    }
    m_nHeadingTicks = 0;
  }
  if (!m_bTurnDone) {
    const float h = m_fHeading;
    float d = std::fabs(h - m_fTurnStart) / static_cast<float>(kStationCount - 1);
    if (d > 1) d = 1;
    for (int i = 0; i < kStationCount; ++i) {
      float lag = static_cast<float>(i) * d;
      pose.B[i] = h < t ? h - lag : (h > t ? h + lag : h);
      m_nStationAngle[i] = static_cast<int>(pose.B[i]);
    }
    if (m_nWallState == 1 || m_nWallState == 2) {
      // Turned back at a side wall: turn about at once.
      for (int i = 0; i < kStationCount; ++i) {
        pose.B[i] = t;
        m_nStationAngle[i] = static_cast<int>(t);
      }
      m_fHeading = t;
    }
  } else {
    if (!m_bBendSettled) {
      float q = 1.0f + static_cast<float>(plat::Rand() % 90) * 0.01f;
      const int target = static_cast<int>(t);
      bool settled = true;
      for (int i = 0; i < kStationCount; ++i) {
        int a = m_nStationAngle[i];
        if (static_cast<float>(a) < t) {
          a = static_cast<int>(static_cast<float>(a) + q);
          if (a > target) a = target;
        }
        if (static_cast<float>(a) > t) {
          a = static_cast<int>(static_cast<float>(a) - q);
          if (a < target) a = target;
        }
        if (a != m_nStationAngle[i]) {
          m_nStationAngle[i] = a;
          settled = false;
        }
      }
      if (settled) m_bBendSettled = true;
    }
    for (int i = 0; i < kStationCount; ++i) pose.B[i] = static_cast<float>(m_nStationAngle[i]);
  }

  // Waves: each ticks its oscillator, then samples sin(i k + phase) along its points; the
  // factor before the sine shapes the wave along the fin.
  Tick(m_oscBody, kBodyPeriod);
  SampleWave(m_oscBody, pose.A, 7, kStationCount,
             [s](int i, float w) { return static_cast<float>(i - 7) * 0.01f * w * s * 0.5f; });
  Tick(m_oscDorsal, kFinPeriod);
  SampleWave(m_oscDorsal, pose.D, 0, 7,
             [s](int i, float w) { return static_cast<float>(6 - i) * 0.0025f * w * s; });
  // The dorsal fin's wave runs at twice the pace of the other fins': ticked twice a frame,
  // its phase steps every 3 or 4 frames instead of every 7. The tail, anal and pectoral fins
  // flap slowly while the long dorsal fin ripples along the back, which is the look the fin's
  // constants were tuned for. The second tick comes after D is sampled, so a frame draws the
  // phase of its first tick.
  Tick(m_oscDorsal, kFinPeriod);
  Tick(m_oscPectoral, kFinPeriod);
  SampleWave(m_oscPectoral, pose.F, 0, 7,
             [s](int i, float w) { return static_cast<float>(i) * 0.01f * w * s; });
  Tick(m_oscPelvic, kFinPeriod);
  SampleWave(m_oscPelvic, pose.G, 0, 4,
             [s](int i, float w) { return static_cast<float>(i) * 0.005f * w * s; });
  Tick(m_oscAnal, kFinPeriod);
  SampleWave(m_oscAnal, pose.H, 0, 7,
             [s](int i, float w) { return static_cast<float>(i) * 0.005f * w * s; });
  Tick(m_oscTail, kFinPeriod);
  const float amplitude = m_oscTail.fAmplitude;
  SampleWave(m_oscTail, pose.I, 0, 14, [s, amplitude](int, float w) { return amplitude * w * s; });
}
