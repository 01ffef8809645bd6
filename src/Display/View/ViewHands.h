#pragma once

#include <cstdint>

// Placement of the hand and weapon pictures over the first-person view: the main hand rises from
// the bottom-right corner (or about the middle), the off hand from the bottom-left corner or, for
// two-handed weapons, at an offset from the main hand. Logical units throughout.
class ViewHands {
 public:
  // A per-picture adjustment of the percentages, in percentage points.
  struct Offset {
    int32_t width;
    int32_t height;
  };

  struct Picture {
    bool present = false;   // image index not 0
    bool hasImage = false;  // drawn from an engine image, else from a raw bitmap
    int32_t width = 0;      // engine image size, or the raw bitmap's
    int32_t height = 0;
    int32_t viewWidth = 0;  // width of its texture reference (its view size)
    const char* name = "";
  };

  struct Inputs {
    Picture main;
    Picture off;
    int32_t mainWidthPercent = 0;
    int32_t mainHeightPercent = 0;
    int32_t offWidthPercent = 0;
    int32_t offHeightPercent = 0;
    bool offMirrored = false;
    bool twoHanded = false;
    bool mainFixed = false;
    bool mainCentred = false;
    int32_t offTargetWidth = 96;
    int32_t offTargetHeight = 96;
    int32_t viewX = 0;
    int32_t viewY = 0;
    int32_t viewWidth = 2;
    int32_t viewHeight = 2;
  };

  // One picture part to draw at its own size.
  struct Draw {
    bool main = false;  // which hand's picture
    bool mirrored = false;
    int32_t x = 0;
    int32_t y = 0;
    int32_t sourceX = 0;
    int32_t sourceY = 0;
    int32_t width = 0;
    int32_t height = 0;
  };

  // The parts to draw, main hand first; returns how many (0 to 2).
  static int32_t Place(const Inputs& inputs, Draw out[2]);

  // The adjustment of a main-hand or off-hand picture name; none for names not in the tables.
  static Offset MainHandOffset(const char* name);
  static Offset OffHandOffset(const char* name);
};
