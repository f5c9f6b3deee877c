// One fish: its record, animation and swimming.
#pragma once
#include <cstdint>

#include "fish/fish_detail.h"

// A travelling-wave generator of one part of the fish; phases and wave numbers in radians.
struct Oscillator {
  float fPhase;
  int nTicks;
  float fWaveNumber;
  float fAmplitude;
  float fPhaseStep;
};

// An axis-aligned box in scene units.
struct FishBox {
  float maxX, minX, maxY, minY, maxZ, minZ;
};

// The per-frame values one Render call computes before drawing: station angles in degrees,
// the body sway and the fin and jaw offsets in scene units.
struct FishPose {
  float A[11];  // body wave (lateral), per station
  float B[11];  // station headings
  float D[7];   // dorsal fin
  float F[7];   // pectoral fins
  float G[4];   // pelvic fins
  float H[7];   // anal fin
  float I[14];  // tail fin
  float J[6];   // lower jaw (downward)
  float K[7];   // upper jaw (upward)
};

constexpr int kStationCount = 11;

// A fish's mesh as Draw submits it, for knowing where it lands without drawing it: its points in
// the space of the caller's translation to the drawn position (Draw's own two rotations already
// applied), and the quad strips over them. Valid until the next DrawnMesh or Draw of any fish.
struct FishMesh {
  const float (*point)[3];
  int points;
  const unsigned short* index;  // the strips' vertices, one strip after another
  const int* stripLength;       // vertices in each strip
  int strips;
};

// A fish as a frame draws it: what its step computed before the fish moved on.
struct FishDrawing {
  FishPose pose;
  float vPos[3];   // where it is drawn: its position before this frame's move
  float fPitch;    // drawn pitch, degrees
  float fHeading;  // drawn heading, degrees
  FishDetail detail = FishDetail::kFullBothSides;  // the mesh it is drawn with
};

class CFish {
 public:
  CFish();
  virtual ~CFish();

  // One frame of this fish, drawn as species `species` (0..9, picks the dorsal-fin
  // profile); the caller has bound the species texture and translated to m_vPos. It is Step
  // followed by Draw; the scene's frame steps every fish before it draws any.
  void Render(int species);
  // The frame's step of this fish, in the order of its frame: Animate, EasePitch and Wander;
  // then what the drawing needs is kept in `drawing`; then Move and UpdateBox. No GL.
  void Step(FishDrawing& drawing);
  // Draws the fish as `drawing` keeps it, as species `species`; the caller has bound the
  // species texture and translated to drawing.vPos.
  void Draw(int species, const FishDrawing& drawing);

  // The animation values of a frame, computed before the fish is drawn: the jaw offsets and
  // the mouth toggle, the station angles of turning and bend, and the six waves. No GL.
  void Animate(FishPose& pose);
  // The drawn pitch follows the target pitch by one degree per frame.
  void EasePitch();
  // Draws the ten pieces with the current GL matrices, from the mesh `detail` names; `pose`
  // comes from Animate.
  void DrawPieces(int species, const FishPose& pose,
                  FishDetail detail = FishDetail::kFullBothSides);
  // The mesh Draw(species, drawing) would submit, computed the same way, without GL.
  FishMesh DrawnMesh(int species, const FishDrawing& drawing);

  // Rotation of the current mesh station: angle in degrees about (x, y, z). A call with the
  // angle and axis of the previous one keeps m_matRotation as it is.
  void SetStationRotation(float angle, float x, float y, float z);
  // Emits normal, texture coordinate and the point transformed by m_matRotation into the
  // fish's strips, which DrawPieces draws once the fish is complete.
  void EmitVertex(float x, float y, float z, float nx, float ny, float nz, float s, float t);

  // Swimming.
  void SetLimits(float minX, float maxX, float top, float bottom, float minZ, float maxZ);
  void Wander();
  void Move();
  void UpdateBox();
  void KeepInside();
  void UpdateDirectionFlags();
  void TurnBy(bool side, int kind);
  void PitchBy(bool side, int kind);
  void EaseSpeed(float step, float target);
  void SetVigour(float speed, bool mouthClosed);

  float m_matRotation[16];
  int32_t m_nSize;
  bool m_bMouthClosed;
  float m_fSpeed;
  float m_fTargetPitch;
  float m_fTargetHeading;
  float m_fPitch;
  float m_fHeading;
  int32_t m_nHeadingTicks;
  bool m_bTurnDone, m_bBendSettled;
  int32_t m_nStationAngle[kStationCount];
  float m_fTurnStart;
  Oscillator m_oscBody;
  int32_t m_nMouthTicks;
  float m_fLowerJawStep;
  float m_fUpperJawStep;
  Oscillator m_oscDorsal, m_oscPectoral, m_oscPelvic, m_oscAnal, m_oscTail;
  float m_vPos[3];
  bool m_bHeadMinusX;
  bool m_bPitchUp;
  bool m_bHeadMinusZ, m_bHeadPlusZ;
  bool m_bAimMinusX, m_bAimPlusX;
  bool m_bAimMinusZ, m_bAimPlusZ;
  float m_fMinX, m_fMaxX, m_fMaxY, m_fMinY, m_fMinZ, m_fMaxZ;
  int32_t m_nWallState;
  int32_t m_nWanderTicks;
  float m_fLength, m_fWidth, m_fHeight;
  FishBox m_boxBody;
  FishBox m_boxSpacing;
  float m_vNose[3], m_vTail[3];
  bool m_bCrowded;

 private:
  // Gathers the ten pieces into the strips DrawPieces draws.
  void EmitPieces(int species, const FishPose& pose, FishDetail detail);

  // The rotation m_matRotation holds, so that consecutive points of one station share
  // one matrix build.
  float m_fBuiltAngle;
  float m_vBuiltAxis[3];
};

// The column-major 4x4 rotation matrix glRotate builds for `angle` radians about (x, y, z);
// the identity when the axis has length 0.
void MakeRotationMatrix(float m[16], float angle, float x, float y, float z);
void MakeIdentity(float m[16]);

// Angle in degrees (0..90) between the line through (a, e) and (b, f) and the line through
// (c, g) and (d, h).
float AxisAngle(float a, float b, float c, float d, float e, float f, float g, float h);
