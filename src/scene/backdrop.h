// The backdrop sheet: a degree-5 Bezier patch carrying the built-in backdrop picture.
#pragma once
#include "scene/scene_box.h"

struct BezierPoint {
  double x, y, z;
};

struct BackdropNet {
  BezierPoint pt[6][6];  // [row r, top to bottom][point k, left to right]
  int nSubdiv = 2;
};

void BuildBackdropNet(BackdropNet& net, const SceneBox& box);
void DrawBackdropSheet(const BackdropNet& net);
BezierPoint EvalBezierCurve(const BezierPoint p[6], float t);
