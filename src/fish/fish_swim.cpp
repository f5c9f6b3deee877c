// Swimming: moving along the heading, turning back at the limits, wandering, easing speed,
// heading and pitch targets, and the boxes that keep fish apart.
#include <cmath>

#include "fish/fish.h"
#include "platform/os/rand.h"

namespace {

constexpr double kDegToRad = 0.017453291681077746;
constexpr double kInvPi = 0.3183099014828645;

bool InRange(float v, float lo, float hi) { return v >= lo && v <= hi; }

// cos h >= 0: the heading carries the nose toward -x.
bool TowardMinusX(float h) {
  return InRange(h, 0, 90) || InRange(h, 270, 360) || InRange(h, -90, 0) || InRange(h, -360, -270);
}

// sin h >= 0: the heading carries the nose toward +z.
bool TowardPlusZ(float h) { return InRange(h, 0, 180) || InRange(h, -360, -180); }

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

void CFish::SetLimits(float minX, float maxX, float top, float bottom, float minZ, float maxZ) {
  m_fMinX = minX;
  m_fMaxX = maxX;
  m_fMaxY = top + 10;
  m_fMinY = bottom + 5;
  m_fMinZ = minZ;
  m_fMaxZ = maxZ;
  m_fLength = 1.0f;
  m_fWidth = 0.36675f;
  m_fHeight = 0.331898f;
}

void CFish::UpdateDirectionFlags() {
  m_bHeadMinusX = TowardMinusX(m_fHeading);
  m_bHeadPlusZ = TowardPlusZ(m_fHeading);
  m_bHeadMinusZ = !m_bHeadPlusZ;
  m_bPitchUp = m_fPitch > 0;
  m_bAimMinusX = TowardMinusX(m_fTargetHeading);
  m_bAimPlusX = !m_bAimMinusX;
  m_bAimPlusZ = TowardPlusZ(m_fTargetHeading);
  m_bAimMinusZ = !m_bAimPlusZ;
}

// The wall state left by the previous KeepInside decides which direction is blocked; the flags
// give the sign, and dx and dz only the size. At heading 45 and speed 0.1, x falls and z grows by
// about 0.071.
void CFish::Move() {
  UpdateDirectionFlags();
  // Turned back at a side wall: stand still until the heading is nearly round.
  if (std::fabs(m_fHeading - m_fTargetHeading) > 15 && (m_nWallState == 1 || m_nWallState == 2))
    return;
  const double a = m_fHeading * kDegToRad;
  const double b = m_fTargetPitch * kDegToRad;
  const float dx = std::fabs(static_cast<float>(std::cos(a)) * m_fSpeed);
  const float dz = std::fabs(static_cast<float>(std::sin(a)) * m_fSpeed);
  if (m_bHeadMinusX) {
    if (m_nWallState != 1) m_vPos[0] -= dx;
  } else if (m_nWallState != 2) {
    m_vPos[0] += dx;
  }
  if (m_bHeadPlusZ) {
    if (m_nWallState != 4) m_vPos[2] += dz;
  } else if (m_nWallState != 3) {
    m_vPos[2] -= dz;
  }
  // The target pitch drives the climb; the drawn pitch only follows it.
  m_vPos[1] += static_cast<float>(std::sin(b)) * m_fSpeed;
  KeepInside();
}

void CFish::KeepInside() {
  float& x = m_vPos[0];
  float& y = m_vPos[1];
  float& z = m_vPos[2];
  // The early return in Move skips this reset, so a fish turning at a side wall keeps state 1 or 2
  // meanwhile. Later checks overwrite earlier ones: past both a side wall and the top, the state
  // ends as 5.
  m_nWallState = 0;
  // The aim is tested as well as the position, so a fish already due to turn away is left alone.
  if (x < m_fMinX && m_bAimMinusX) {
    TurnBy(false, 1);
    x = m_fMinX + 2;
    m_nWallState = 1;
  }
  if (x > m_fMaxX && m_bAimPlusX) {
    TurnBy(false, 1);
    x = m_fMaxX - 2;
    m_nWallState = 2;
  }
  if (z < m_fMinZ + 2) EaseSpeed(0.01f, 0.1f);
  if (z < m_fMinZ && m_bAimMinusZ) {
    // With side false, TurnBy subtracts for a fish heading +x and adds for one heading -x, which
    // both lead toward +z: 190 with a draw of 12 becomes 178.
    TurnBy(false, 2);
    z = m_fMinZ;
    m_nWallState = 3;
  }
  if (z > m_fMaxZ - 2) EaseSpeed(0.01f, 0.1f);
  if (z > m_fMaxZ && m_bAimPlusZ) {
    TurnBy(true, 2);
    z = m_fMaxZ;
    m_nWallState = 4;
  }
  if (y >= m_fMaxY) {
    PitchBy(false, 3);
    y = m_fMaxY;
    m_nWallState = 5;
    EaseSpeed(0.1f, 0.05f);
  }
  // This also lifts a fish that PlaceFishSlots put at yMin + 6, since the limit is yMin + 11.
  if (y <= m_fMinY) {
    PitchBy(true, 3);
    y = m_fMinY;
    m_nWallState = 6;
    EaseSpeed(0.1f, 0.05f);
  }
}

void CFish::TurnBy(bool side, int kind) {
  // A turn under way is never interrupted.
  if (std::fabs(m_fHeading - m_fTargetHeading) > 0.1f) return;
  float& t = m_fTargetHeading;
  // "By sign": subtract when side agrees with the current x direction, else add.
  const float sign = side == m_bHeadMinusX ? -1.0f : 1.0f;
  switch (kind) {
    case 0: {
      // The result is dropped, but the call still uses up a random number; without it the later
      // draws would get different values.
      plat::Rand();
      float r = static_cast<float>(plat::Rand() % 170);
      t = t > 180 ? t - r : t + r;
      break;
    }
    case 1:
      t = t > 180 ? t - 180 : t + 180;
      break;
    case 2:
      t += sign * static_cast<float>(plat::Rand() % 15);
      break;
    case 5:
      t += sign * static_cast<float>(plat::Rand() % 10 + 10);
      break;
    case 6:
      t += sign * 180;
      break;
    default:
      break;
  }
  // Clamped, not wrapped: 350 plus 19 ends at 360. The direction tests return false outside -360
  // to 360, so the target must stay within it.
  t = Clamp(t, -360, 360);
}

void CFish::PitchBy(bool side, int kind) {
  float& p = m_fTargetPitch;
  switch (kind) {
    case 0: {
      float r = static_cast<float>(plat::Rand() % 15 + 15);
      p = p > 0 ? p - r : p + r;
      break;
    }
    case 3:
      p = -p;
      break;
    case 5:
      p += side ? 1.0f : -1.0f;
      break;
    default:
      break;
  }
  p = Clamp(p, -45, 45);
}

void CFish::EaseSpeed(float step, float target) {
  // Both tests run, so a step that would overshoot a higher target is taken back.
  if (m_fSpeed < target) m_fSpeed += step;
  if (m_fSpeed > target) m_fSpeed -= step;
  // The clamp overrules the target: Wander may ask for 0.4, but the speed stops at 0.15. Easing
  // 0.1 by 0.1 toward 0.05 gives 0, which is lifted here to 0.05.
  m_fSpeed = Clamp(m_fSpeed, 0.05f, 0.15f);
}

void CFish::SetVigour(float, bool mouthClosed) {
  m_bMouthClosed = mouthClosed;
  m_oscBody.fPhaseStep = 1.1780972f;     // 3 pi / 8
  m_oscDorsal.fWaveNumber = 0.6283185f;  // pi / 5
  m_oscDorsal.fPhaseStep = 0.5890486f;   // 3 pi / 16
  m_oscBody.fWaveNumber = 0.2617994f;    // pi / 12
}

void CFish::Wander() {
  if (m_bCrowded) return;
  int old = m_nWanderTicks;
  m_nWanderTicks = old + 1;
  // After a reset to r the next change comes on call 402 - r, so changes lie 203 to 402 uncrowded
  // calls apart.
  if (old <= 400) return;
  m_nWanderTicks = plat::Rand() % 200;
  const float v = static_cast<float>(plat::Rand() % 4 + 1) * 0.1f;
  EaseSpeed(0.05f, v);
  if (std::fabs(m_fHeading - m_fTargetHeading) < 0.01f) {
    const float z = m_vPos[2];
    // Kind 0 ignores side, so both bands act alike; at exactly -75, or outside -90 to -60, only
    // the pitch changes.
    if (z > -75 && z < -60) TurnBy(true, 0);
    if (z > -90 && z < -75) TurnBy(false, 0);
    PitchBy(false, 0);
  }
  m_bMouthClosed = !m_bMouthClosed;
  SetVigour(v, m_bMouthClosed);
}

// The extents use the target angles, the nose and tail signs the flags, so UpdateDirectionFlags
// must have run first. At size 10, level and heading 0, the body box reaches 5 in x, about 1.66 in
// y and 1.83 in z from the centre; the spacing box reaches 10, 2.49 and 2.75.
void CFish::UpdateBox() {
  const float s = static_cast<float>(m_nSize);
  const float L = s * m_fLength, W = s * m_fWidth, H = s * m_fHeight;
  const double p = m_fTargetPitch * kDegToRad;
  const double t = m_fTargetHeading * kDegToRad;
  const float x = m_vPos[0], y = m_vPos[1], z = m_vPos[2];
  const float dx = static_cast<float>(std::fabs(std::cos(t) * std::cos(p))) * L / 2;
  const float dy = static_cast<float>(std::fabs(std::sin(p))) * L / 2;
  const float dz = static_cast<float>(std::fabs(std::sin(t))) * L / 2;
  const float hy = static_cast<float>(std::fabs(std::cos(p))) * H / 2;
  const float hz = static_cast<float>(std::fabs(std::cos(t))) * W / 2;

  m_vNose[0] = m_bHeadMinusX ? x - dx : x + dx;
  m_vTail[0] = m_bHeadMinusX ? x + dx : x - dx;
  m_vNose[1] = m_bPitchUp ? y + dy : y - dy;
  m_vTail[1] = m_bPitchUp ? y - dy : y + dy;
  m_vNose[2] = m_bHeadMinusZ ? z - dz : z + dz;
  m_vTail[2] = m_bHeadMinusZ ? z + dz : z - dz;

  const float ey = dy > hy ? dy : hy;
  // At heading 0 dz is 0, and without hz the box would have no depth.
  const float ez = dz > hz ? dz : hz;
  m_boxBody = FishBox{x + dx, x - dx, y + ey, y - ey, z + ez, z - ez};
  m_boxSpacing = FishBox{m_boxBody.maxX + L / 2, m_boxBody.minX - L / 2, m_boxBody.maxY + H / 4,
                         m_boxBody.minY - H / 4, m_boxBody.maxZ + W / 4, m_boxBody.minZ - W / 4};
}

// Gives the acute angle in degrees between lines of slope (e - f) / (a - b) and (g - h) / (c - d):
// slopes 0 and 1 give 45. Opposite directions give 0, so KeepFishApart needs the aim flags to tell
// head-on fish from followers.
float AxisAngle(float a, float b, float c, float d, float e, float f, float g, float h) {
  // A run this close to zero is never divided by; the factor 10000 stands in for its reciprocal.
  const float l = std::fabs(a - b) <= 0.0001f ? (e - f) * 10000 : (e - f) / (a - b);
  const float m = std::fabs(c - d) <= 0.0001f ? (g - h) * 10000 : (g - h) / (c - d);
  const float q = l * m + 1;
  // Perpendicular lines make q zero: slopes 1 and -1 take this branch and give just under 90.
  const double r = std::fabs(q) <= 0.0001f ? std::atan(std::fabs((m - l) * 10000))
                                           : std::atan(std::fabs((m - l) / q));
  return static_cast<float>(r * 180 * kInvPi);
}
