#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/Canvas.h"

namespace OrvaneTools {

// Signed distances from a point to simple shapes (negative inside), in whatever units the painter
// draws in; the painters compose them into their own shapes.
namespace ShapeDistance {

inline float Circle(float x, float y, float cx, float cy, float r) {
  return std::hypot(x - cx, y - cy) - r;
}

// A box of half sizes hx, hy around (cx, cy) with corners rounded by r.
inline float Box(float x, float y, float cx, float cy, float hx, float hy, float r = 0) {
  const float qx = std::fabs(x - cx) - hx + r, qy = std::fabs(y - cy) - hy + r;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A stroke of half width w from a to b.
inline float Segment(float x, float y, float ax, float ay, float bx, float by, float w) {
  const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  const float l2 = dx * dx + dy * dy;
  const float t = l2 > 0 ? std::clamp((px * dx + py * dy) / l2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(px - dx * t, py - dy * t) - w;
}

// A polygon given as x, y pairs.
inline float Polygon(float x, float y, const std::vector<float>& points) {
  return Canvas::Polygon(points)(x, y);
}

}  // namespace ShapeDistance
}  // namespace OrvaneTools
