// Backdrop net, curve evaluation and the sheet's triangle strips.
#include "scene/backdrop.h"

void BuildBackdropNet(BackdropNet&, const SceneBox&) {}
void DrawBackdropSheet(const BackdropNet&) {}
BezierPoint EvalBezierCurve(const BezierPoint p[6], float) { return p[5]; }
