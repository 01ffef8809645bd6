#pragma once

#include <cstdint>

// Places, sizes and rectangles in logical pixels.
struct Point {
  int32_t x;
  int32_t y;
};

struct Size {
  int32_t width;
  int32_t height;
};

struct Rect {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};
