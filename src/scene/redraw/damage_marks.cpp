// MarkDamage: the fish triangle by triangle, the bubbles and the help text's boxes, in window
// pixels.
#include "scene/redraw/damage_marks.h"

#include <algorithm>
#include <cmath>

#include "scene/aquarium_scene.h"
#include "scene/help_text.h"
#include "scene/redraw/damage_grid.h"
#include "scene/screen_projection.h"

namespace {

// The pixels of a window box (smallest and largest coordinates) and one more on each side for
// the rasteriser's rounding, inside a view of width x height.
DamageRect WindowBoxAround(float x0, float y0, float x1, float y1, int width, int height) {
  const int left = std::max(0, static_cast<int>(std::floor(x0)) - 1);
  const int bottom = std::max(0, static_cast<int>(std::floor(y0)) - 1);
  const int right = std::min(width, static_cast<int>(std::ceil(x1)) + 2);
  const int top = std::min(height, static_cast<int>(std::ceil(y1)) + 2);
  return {left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
}

}  // namespace

bool Meet(const DamageRect& a, const DamageRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

void MarkDamage(CAquariumScene& scene, DamageGrid& grid, FrameMarks& marks, bool helpTextChanged) {
  const ScreenProjection view(scene.m_nViewWidth, scene.m_nViewHeight, scene.m_fCameraZ);
  // Marks the window box of `count` scene points; all of the view when one is behind the eye.
  auto markPoints = [&](const double(*p)[3], int count) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < count; ++i) {
      float x, y;
      if (!view.ToWindow(p[i][0], p[i][1], p[i][2], x, y)) {
        grid.MarkAll();
        return;
      }
      if (i == 0 || x < x0) x0 = x;
      if (i == 0 || x > x1) x1 = x;
      if (i == 0 || y < y0) y0 = y;
      if (i == 0 || y > y1) y1 = y;
    }
    grid.MarkBox(x0, y0, x1, y1);
  };

  // Each fish triangle by triangle: a fish seen at a slant covers far less than its box.
  constexpr int kMaxPoints = 512;
  static float s_x[kMaxPoints], s_y[kMaxPoints];
  float minZ = 1e30f;
  const double nearestLayer = scene.NearestLayerZ();
  const bool sheet = scene.ShowsSheet();
  marks.deepBoxCount = 0;
  for (int n = 0; n < scene.m_fishFrame.nCount; ++n) {
    const FishInFrame& f = scene.m_fishFrame.fish[n];
    const FishMesh mesh = scene.m_fish[f.nSlot].DrawnMesh(f.nSpecies, f.drawing);
    bool placed = mesh.points <= kMaxPoints;
    float fishMinZ = 1e30f;
    for (int i = 0; placed && i < mesh.points; ++i) {
      fishMinZ = std::min(fishMinZ, mesh.point[i][2] + f.drawing.vPos[2]);
      placed =
          view.ToWindow(static_cast<double>(mesh.point[i][0]) + f.drawing.vPos[0],
                        static_cast<double>(mesh.point[i][1]) + f.drawing.vPos[1],
                        static_cast<double>(mesh.point[i][2]) + f.drawing.vPos[2], s_x[i], s_y[i]);
    }
    if (!placed) {
      grid.MarkAll();
      minZ = -1e30f;  // not all of it seen
      continue;
    }
    const bool mayLieBehind = !(fishMinZ > nearestLayer + kDepthMargin);
    if (mayLieBehind && !sheet) {
      minZ = std::min(minZ, fishMinZ);  // the background quad has no second drawing here
    } else if (mayLieBehind) {
      // It may lie behind the sheet in places: the sheet is drawn again over its window box.
      float x0 = s_x[0], x1 = x0, y0 = s_y[0], y1 = y0;
      for (int i = 1; i < mesh.points; ++i) {
        x0 = std::min(x0, s_x[i]), x1 = std::max(x1, s_x[i]);
        y0 = std::min(y0, s_y[i]), y1 = std::max(y1, s_y[i]);
      }
      const DamageRect box =
          WindowBoxAround(x0, y0, x1, y1, scene.m_nViewWidth, scene.m_nViewHeight);
      if (box.width > 0 && box.height > 0) marks.deepBoxes[marks.deepBoxCount++] = box;
    }
    const unsigned short* strip = mesh.index;
    for (int k = 0; k < mesh.strips; ++k) {
      for (int v = 0; v + 3 < mesh.stripLength[k]; v += 2) {
        // The two triangles the quad is drawn as: (v, v+1, v+3) and (v+2, v, v+3).
        const int a = strip[v], b = strip[v + 1], c = strip[v + 2], d = strip[v + 3];
        grid.MarkTriangle(s_x[a], s_y[a], s_x[b], s_y[b], s_x[d], s_y[d]);
        grid.MarkTriangle(s_x[c], s_y[c], s_x[a], s_y[a], s_x[d], s_y[d]);
      }
      strip += mesh.stripLength[k];
    }
  }

  for (int k = 0; k < 3; ++k) {
    float origin[3];
    BubblePassOrigin(scene.m_vEmitter[k], origin);
    const CBubbleSystem& s = scene.m_bubbles[k];
    for (int i = 0; i < s.m_nQuads; ++i) {
      const BubbleQuad& q = s.m_pQuads[i];
      const double x = static_cast<double>(origin[0]) + q.x,
                   y = static_cast<double>(origin[1]) + q.y;
      const double z = static_cast<double>(origin[2]) + q.z;
      const double corners[4][3] = {{x - q.s, y - q.s, z},
                                    {x - q.s, y + q.s, z},
                                    {x + q.s, y + q.s, z},
                                    {x + q.s, y - q.s, z}};
      markPoints(corners, 4);
    }
  }

  // The text stands still: its lines need redrawing where it changed, where something moved
  // over them, and where the sheet is drawn again (the frame keeps no depth outside its
  // rectangles, so the sheet must not be drawn over kept text there).
  marks.helpMarked = helpTextChanged;
  // The window box of a box in the camera's space; false (and the whole view) when a corner is
  // behind the eye.
  auto windowBox = [&](const HelpLineBox& b, float& x0, float& y0, float& x1, float& y1) {
    for (int c = 0; c < 8; ++c) {
      float x, y;
      if (!view.ToWindow((c & 1) ? b.x1 : b.x0, (c & 2) ? b.y1 : b.y0, (c & 4) ? b.z1 : b.z0, x,
                         y)) {
        x0 = y0 = 0.0f;
        x1 = static_cast<float>(scene.m_nViewWidth);
        y1 = static_cast<float>(scene.m_nViewHeight);
        return false;
      }
      if (c == 0 || x < x0) x0 = x;
      if (c == 0 || x > x1) x1 = x;
      if (c == 0 || y < y0) y0 = y;
      if (c == 0 || y > y1) y1 = y;
    }
    return true;
  };
  for (int& count : marks.helpGlyphCount) count = 0;
  if (scene.m_bHelpShown || helpTextChanged) {
    HelpLineBox boxes[kHelpLineCount];
    HelpTextBoxes(boxes);
    for (int n = 0; n < kHelpLineCount; ++n) {
      const HelpLineBox& b = boxes[n];
      if (scene.m_bHelpShown) minZ = std::min({minZ, b.z0, b.z1});
      float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      if (!windowBox(b, x0, y0, x1, y1)) grid.MarkAll();
      const DamageRect box =
          WindowBoxAround(x0, y0, x1, y1, scene.m_nViewWidth, scene.m_nViewHeight);
      bool mark = helpTextChanged;
      for (int d = 0; d < marks.deepBoxCount && !mark; ++d) mark = Meet(box, marks.deepBoxes[d]);
      if (mark) grid.MarkBox(x0, y0, x1, y1);
      if (!scene.m_bHelpShown) continue;
      HelpLineBox glyphs[kHelpGlyphsApart];
      const int count = HelpGlyphBoxes(n, glyphs);
      for (int k = 0; k < count; ++k) {
        DamageRect& g = marks.helpGlyphBoxes[n][k];
        g = {0, 0, 0, 0};  // no ink, meets nothing
        if (glyphs[k].x0 > glyphs[k].x1) continue;
        windowBox(glyphs[k], x0, y0, x1, y1);
        g = WindowBoxAround(x0, y0, x1, y1, scene.m_nViewWidth, scene.m_nViewHeight);
      }
      marks.helpGlyphCount[n] = count;
    }
  }
  marks.minZ = minZ;
  marks.step = scene.Steps();
}
