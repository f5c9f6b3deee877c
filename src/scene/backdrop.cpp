// Backdrop net, curve evaluation and the sheet's triangle strips.
#include "scene/backdrop.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

// Lays out a 6 x 6 net of control points and draws the degree-5 surface it spans as textured
// strips. Placing the net makes no GL call; drawing only reads it, so it needs a placed net and a
// current GL context. The sway phase belongs to the caller and advances only when the net is
// built, so a later placement can reuse it unchanged.
constexpr float kPhaseStep = 0.008f;
constexpr float kPhaseTop = 1.0f;
constexpr float kPhaseBottom = -0.5f;
constexpr double kSheetZ = -90.0;
// Row heights from top to bottom, 15.4 apart; kept as the floats they were tuned as.
constexpr float kRowY[6] = {39.0f, 23.6f, 8.2f, -7.2f, -22.6f, -38.0f};
constexpr int kMaxSubdiv = 16;

void StepSheetPhase(SheetPhase& phase, int background) {
  if (background != 0 && background != 2) return;
  phase.fPhase += phase.bRising ? kPhaseStep : -kPhaseStep;
  if (phase.fPhase > kPhaseTop) phase.bRising = false;
  if (phase.fPhase < kPhaseBottom) phase.bRising = true;
}

void Emit(double s, double t, const BezierPoint& p) {
  glTexCoord2d(s, t);
  glVertex3d(p.x, p.y, p.z);
}

}  // namespace

void BuildBackdropNet(BackdropNet& net, const SceneBox& box, SheetPhase& phase, int viewWidth,
                      int viewHeight, float cameraZ, int background) {
  StepSheetPhase(phase, background);
  FitBackdropNet(net, box, phase.fPhase, viewWidth, viewHeight, cameraZ);
}

void PlaceBackdropNet(BackdropNet& net, const SceneBox& box, float phase) {
  const double phi = phase;
  const double halfHeight = 0.5 * (static_cast<double>(box.yMax) - box.yMin);
  // A box from -50 to 50 gives 2, moving the top row from 39 to 78; shorter boxes never squeeze
  // the rows.
  const double stretch =
      halfHeight > kSheetLaidOutHalfHeight ? halfHeight / kSheetLaidOutHalfHeight : 1.0;
  for (int r = 0; r < 6; ++r) {
    const bool swaying = r < 2;
    for (int k = 0; k < 6; ++k) {
      BezierPoint& p = net.pt[r][k];
      p.x = box.xMin + k * (box.xMax - box.xMin) * 0.2;
      p.y = kRowY[r] * stretch;
      p.z = kSheetZ;
      if (swaying) {
        p.x += phi;
        // Neighbouring columns move opposite ways: phase 0.008 gives -89.992 and -90.008.
        p.z = (k % 2 == 0) ? phi + kSheetZ : kSheetZ - phi;
      }
    }
  }
  net.nSubdiv = 2;
}

SceneBox SheetBoxForView(const SceneBox& box, float phase, int width, int height, float cameraZ) {
  BackdropNet net;
  PlaceBackdropNet(net, box, phase);
  const SceneFrustum f = FrustumForViewport(width, height);
  const double w = width > 0 ? width : 1;
  // How far out the sheet must reach, as a share of the view's half-width at its depth: a
  // quarter pixel past the middle of the outermost pixels, so that the rasteriser's rounding
  // cannot leave them out.
  const double reach = 1.0 - 0.5 / w;
  const double eyeZ = static_cast<double>(cameraZ) - 2.0;
  // The sheet's left and right edges are the outer columns of the net, drawn as straight lines
  // between the vertices DrawBackdropSheet gives them: when every vertex lies beyond the view's
  // side, so does the edge. Widening moves those columns out by just as much, at the same depth.
  double shortfall = 0.0;
  BezierPoint left[6], right[6];
  for (int r = 0; r < 6; ++r) {
    left[r] = net.pt[r][0];
    right[r] = net.pt[r][5];
  }
  const int n = std::min(std::max(net.nSubdiv, 1), kMaxSubdiv);
  for (int j = 0; j <= n; ++j) {
    const float v = static_cast<float>(j) / n;
    const BezierPoint l = EvalBezierCurve(left, v);
    const BezierPoint r = EvalBezierCurve(right, v);
    shortfall = std::max(shortfall, l.x - f.left * reach * (eyeZ - l.z));
    shortfall = std::max(shortfall, f.right * reach * (eyeZ - r.z) - r.x);
  }
  SceneBox wide = box;
  if (shortfall > 0.0) {
    const float units = static_cast<float>(std::floor(shortfall) + 1.0);
    wide.xMin -= units;
    wide.xMax += units;
  }
  return wide;
}

void FitBackdropNet(BackdropNet& net, const SceneBox& box, float phase, int viewWidth,
                    int viewHeight, float cameraZ) {
  PlaceBackdropNet(net, SheetBoxForView(box, phase, viewWidth, viewHeight, cameraZ), phase);
}

BezierPoint EvalBezierCurve(const BezierPoint p[6], float t) {
  const double s = t;
  const double r = 1.0 - s;
  const double s2 = s * s, r2 = r * r;
  // Bernstein weights, which sum to 1; t = 0.5 gives 1, 5, 10, 10, 5, 1 over 32.
  const double w[6] = {s2 * s2 * s,        5.0 * s2 * s2 * r, 10.0 * s2 * s * r2,
                       10.0 * s2 * r2 * r, 5.0 * s * r2 * r2, r2 * r2 * r};
  BezierPoint b{0.0, 0.0, 0.0};
  for (int i = 0; i < 6; ++i) {
    b.x += w[i] * p[i].x;
    b.y += w[i] * p[i].y;
    b.z += w[i] * p[i].z;
  }
  return b;
}

void DrawBackdropSheet(const BackdropNet& net) {
  int n = net.nSubdiv;
  if (n < 1) n = 1;
  // Keeps j within previous[], which holds kMaxSubdiv + 1 points.
  if (n > kMaxSubdiv) n = kMaxSubdiv;

  BezierPoint column[6];
  // At u = 0 each row's curve ends on its last point, so the right column is the first edge and
  // strips advance leftwards.
  for (int r = 0; r < 6; ++r) column[r] = net.pt[r][5];
  BezierPoint previous[kMaxSubdiv + 1];
  for (int j = 0; j <= n; ++j) previous[j] = EvalBezierCurve(column, static_cast<float>(j) / n);

  // Lit like the fish, but from straight ahead and in white, so the picture keeps its colours.
  glNormal3f(0.0f, 0.0f, 1.0f);
  glColor3ub(255, 255, 255);
  for (int i = 1; i <= n; ++i) {
    const float u = static_cast<float>(i) / n;
    const float uPrev = static_cast<float>(i - 1) / n;
    BezierPoint rows[6];
    for (int r = 0; r < 6; ++r) rows[r] = EvalBezierCurve(net.pt[r], u);
    glBegin(GL_TRIANGLE_STRIP);
    for (int j = 0; j <= n; ++j) {
      const float v = static_cast<float>(j) / n;
      // Emit the old edge point before overwriting it; the new one becomes the next strip's shared
      // edge, leaving no gap.
      Emit(uPrev, v, previous[j]);
      previous[j] = EvalBezierCurve(rows, v);
      Emit(u, v, previous[j]);
    }
    glEnd();
  }
}

double BackdropNetNearestZ(const BackdropNet& net) {
  // A Bezier patch lies in the hull of its control points; the strips' vertices lie on it.
  double z = net.pt[0][0].z;
  for (const auto& row : net.pt) {
    for (const BezierPoint& p : row) z = std::max(z, p.z);
  }
  return z;
}

void LeaveBackdropSheetState() {
  glNormal3f(0.0f, 0.0f, 1.0f);
  glColor3ub(255, 255, 255);
  glTexCoord2d(1.0, 1.0);  // the last strip's last vertex: u = 1, v = 1
}

double SheetAspect(const SceneBox& box) {
  return (static_cast<double>(box.xMax) - box.xMin) / (kRowY[0] - kRowY[5]);
}
