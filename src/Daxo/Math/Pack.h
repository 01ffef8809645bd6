#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Daxo {

struct PackRect {
  int32_t width = 0;
  int32_t height = 0;
};

struct PackPosition {
  int32_t x = 0;
  int32_t y = 0;
};

using PackPlacements = std::unordered_map<const PackRect*, PackPosition>;

// Sides of a packed area never pass 2^kPackMaxExponent unless the caller allows more.
constexpr int32_t kPackMaxExponent = 12;

// Packs the rectangles into one power-of-two area (width and height powers of two), largest first,
// in a binary tree of free space, and records where each one went. Answers false when they do not
// fit in an area whose sides are at most 2^maxExponent; the placements are then empty. The
// placements must be empty on entry.
bool Pack(const std::vector<const PackRect*>& rects, int32_t& width, int32_t& height,
          PackPlacements& placements, int32_t maxExponent = kPackMaxExponent);

}  // namespace Daxo
