// The backdrop sheet: a degree-5 Bezier patch carrying the built-in backdrop picture.
#pragma once
#include "scene/scene_box.h"
#include "scene/scene_gl.h"

struct BezierPoint {
  double x, y, z;
};

struct BackdropNet {
  BezierPoint pt[6][6];  // [row r, top to bottom][point k, left to right]
  int nSubdiv = 2;
};

// Sway of the sheet's top rows in scene units, stepped by every BuildBackdropNet while
// BACKGROUND is 0 or 2; it swings between -0.5 and 1, rising first. The net is built once, and
// the sheet is shown only while BACKGROUND is 0, so a run's sheet sways by one step: 0.008.
struct SheetPhase {
  float fPhase = 0.0f;
  bool bRising = true;
};

// The rows' heights suit a box reaching this far above and below the middle; a taller box
// (a portrait screen's) stretches them by the same ratio, as a wider box spreads the columns.
constexpr double kSheetLaidOutHalfHeight = 25.0;
// How far below the middle the bottom row lies at that height; the top row is 39 above it, so
// the bottom row is the one that decides whether the sheet fills a view.
constexpr double kSheetBottomRowBelowMiddle = 38.0;

// Steps the phase for the picture mode `background` (BACKGROUND), then places the net for it
// across the box, widened for a view of viewWidth x viewHeight pixels as FitBackdropNet does
// (scene initialisation).
void BuildBackdropNet(BackdropNet& net, const SceneBox& box, SheetPhase& phase, int viewWidth,
                      int viewHeight, float cameraZ, int background);
// Places the 6 x 6 control points across the box's width at depth -90, the top rows swayed by
// `phase`, stretched to the box's height where it is taller than kSheetLaidOutHalfHeight.
void PlaceBackdropNet(BackdropNet& net, const SceneBox& box, float phase);
// The box the sheet is placed across in a view of width x height pixels: `box` widened on both
// sides by as few whole units as let the sheet, placed with `phase`, reach a quarter pixel past
// the middle of every pixel of the view's left and right columns; `box` itself where the sheet
// reaches them already. Only the sheet is widened: the fish and the bubbles keep to `box`.
SceneBox SheetBoxForView(const SceneBox& box, float phase, int width, int height,
                         float cameraZ = kCameraZ);
// PlaceBackdropNet across SheetBoxForView(box, phase, viewWidth, viewHeight, cameraZ).
void FitBackdropNet(BackdropNet& net, const SceneBox& box, float phase, int viewWidth,
                    int viewHeight, float cameraZ = kCameraZ);
// Draws the patch as nSubdiv triangle strips with texture coordinates (immediate mode).
void DrawBackdropSheet(const BackdropNet& net);
// The largest z (nearest the camera) of the patch's control points, which the drawn sheet lies
// behind or on.
double BackdropNetNearestZ(const BackdropNet& net);
// The current normal, colour and texture coordinates DrawBackdropSheet leaves, set without
// drawing (for a frame whose sheet pixels are restored from a copy).
void LeaveBackdropSheetState();
// Width over height of the sheet spanning the box: the shape a picture on it keeps.
double SheetAspect(const SceneBox& box);
// The curve with its parameter reversed: t = 0 gives p[5], t = 1 gives p[0].
BezierPoint EvalBezierCurve(const BezierPoint p[6], float t);
