#pragma once

#include <algorithm>
#include <cstdint>

// The screen shape of a wall face: a trapezoid with vertical sides, in pixels relative to the view
// rectangle.
struct ViewSpan {
  int32_t left;
  int32_t right;
  int32_t topLeft;
  int32_t topRight;
  int32_t bottomLeft;
  int32_t bottomRight;

  // The rows covered over the whole width, and the rows touched anywhere.
  int32_t InnerTop() const { return std::max(topLeft, topRight); }
  int32_t InnerBottom() const { return std::min(bottomLeft, bottomRight); }
  int32_t OuterTop() const { return std::min(topLeft, topRight); }
  int32_t OuterBottom() const { return std::max(bottomLeft, bottomRight); }
};
static_assert(sizeof(ViewSpan) == 24, "a span record is 24 bytes");
