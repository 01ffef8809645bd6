#pragma once

#include <cmath>
#include <cstdint>

// Walks the cell centres that lie in the view triangle (eye, far-left, far-right), widened by half a
// cell's diagonal, columns west to east and rows north to south, and hands each cell to `build`.
class ViewTraversal {
 public:
  template <class Build>
  static void Visit(const float p0[2], const float p1[2], const float p2[2], Build&& build) {
    const float minX = std::fmin(std::fmin(p0[0], p1[0]), p2[0]);
    const float maxX = std::fmax(std::fmax(p0[0], p1[0]), p2[0]);
    const float minY = std::fmin(std::fmin(p0[1], p1[1]), p2[1]);
    const float maxY = std::fmax(std::fmax(p0[1], p1[1]), p2[1]);

    const float leftX = p1[0] - p0[0];
    const float leftY = p1[1] - p0[1];
    const float reach = std::sqrt(leftX * leftX + leftY * leftY);
    const float rightX = p2[0] - p0[0];
    const float rightY = p2[1] - p0[1];
    const float rightLength = std::sqrt(rightX * rightX + rightY * rightY);
    if (!(reach > 0.0f) || !(rightLength > 0.0f)) return;
    const float d1x = leftX / reach;
    const float d1y = leftY / reach;
    const float d2x = rightX / rightLength;
    const float d2y = rightY / rightLength;
    const float slack = static_cast<float>(std::sqrt(2.0) * 0.5);

    const float endX = std::ceil(maxX) + 1.0f;
    const float endY = std::ceil(maxY) + 1.0f;
    for (float x = std::floor(minX) - 0.5f; x < endX; x += 1.0f) {
      for (float y = std::floor(minY) - 0.5f; y < endY; y += 1.0f) {
        const float dx = x - p0[0];
        const float dy = y - p0[1];
        const float crossLeft = dy * d1x - dx * d1y;
        const float crossRight = dy * d2x - dx * d2y;
        const bool insideLeft = crossLeft >= 0.0f || std::fabs(crossLeft) <= slack;
        const bool insideRight = crossRight <= 0.0f || std::fabs(crossRight) <= slack;
        const bool inReach = std::sqrt(dx * dx + dy * dy) - slack <= reach;
        if (insideLeft && insideRight && inReach) {
          // floor, so that the centre at -0.5 is column -1 and not a second column 0.
          build(static_cast<int32_t>(std::floor(x)), static_cast<int32_t>(std::floor(y)));
        }
      }
    }
  }
};
