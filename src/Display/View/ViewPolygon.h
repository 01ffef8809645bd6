#pragma once

#include <cstdint>

// One polygon of the view's draw list. Its points, texture coordinates and shades live in the
// draw list's stores and are reached by index.
struct ViewPolygon {
  // Fade toward the display's light colour instead of the ambient colour.
  static constexpr uint32_t kOwnLight = 1u << 0;
  // Draw mode 11 takes the view state's first or second special raw picture instead of image 0.
  static constexpr uint32_t kSpecialPicture1 = 1u << 1;
  static constexpr uint32_t kSpecialPicture2 = 1u << 2;
  // Set by the occlusion test.
  static constexpr uint32_t kVisible = 1u << 3;

  uint32_t flags;
  int8_t drawMode;
  int32_t firstPosition;
  int32_t pointCount;
  int32_t firstTexCoord;
  int32_t firstShade;
  uint16_t image[3];
  uint16_t variant[3];
  uint16_t mask[2];
};
