// Captures immediate-mode drawing through GL_FEEDBACK as triangles with window positions
// and texture coordinates.
#pragma once
#include <GL/gl.h>

#include <functional>
#include <vector>

struct FeedbackVertex {
  float x, y, z;     // window coordinates
  float r, g, b, a;  // colour
  float s, t;        // texture coordinates
};

using FeedbackPolygon = std::vector<FeedbackVertex>;

// Runs `draw` in feedback mode and returns the polygons it produced (Mesa reports quads
// and strips as triangles). `draw` must not call display lists.
inline std::vector<FeedbackPolygon> CapturePolygons(const std::function<void()>& draw,
                                                    std::size_t capacity = 1 << 16) {
  std::vector<GLfloat> buffer(capacity);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const GLint used = glRenderMode(GL_RENDER);
  std::vector<FeedbackPolygon> polygons;
  constexpr int kStride = 3 + 4 + 4;
  for (GLint i = 0; i < used;) {
    const GLint token = static_cast<GLint>(buffer[i++]);
    if (token == GL_POLYGON_TOKEN) {
      const int n = static_cast<int>(buffer[i++]);
      FeedbackPolygon poly;
      for (int k = 0; k < n; ++k, i += kStride) {
        const GLfloat* v = &buffer[i];
        poly.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]});
      }
      polygons.push_back(poly);
    } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN ||
               token == GL_DRAW_PIXEL_TOKEN || token == GL_COPY_PIXEL_TOKEN) {
      i += kStride;
    } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      i += 2 * kStride;
    } else if (token == GL_PASS_THROUGH_TOKEN) {
      i += 1;
    } else {
      break;  // unknown token: stop rather than misread the rest
    }
  }
  return polygons;
}

// Signed area of a polygon in window pixels.
inline double WindowArea(const FeedbackPolygon& p) {
  double area = 0.0;
  for (std::size_t k = 0; k < p.size(); ++k) {
    const FeedbackVertex& a = p[k];
    const FeedbackVertex& b = p[(k + 1) % p.size()];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return area / 2.0;
}
