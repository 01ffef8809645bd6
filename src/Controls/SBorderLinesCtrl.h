#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "Controls/SCtrl.h"

struct SBorderSet;

// Horizontal and vertical separator lines drawn from a border set, with the corner, tee or cross
// piece wherever lines meet. Owners add segments, join them once and refill them at every layout.
class SBorderLinesCtrl : public SCtrl {
 public:
  // Direction bits of a joint: lines leave the point upwards, downwards, to the left, to the right.
  enum : uint8_t { kUp = 1, kDown = 2, kLeft = 4, kRight = 8 };

  // Vertical when x0 = x1; the start is the top or left end.
  struct Segment {
    int32_t x0;
    int32_t y0;
    int32_t x1;
    int32_t y1;
    uint8_t joinedAtStart;
    uint8_t joinedAtEnd;
  };

  void Draw() override;
  void OnHide() override;

  void AddSegment(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
  // Notes at every segment end the directions of the lines leaving it and marks the ends where lines
  // meet.
  void ComputeJoints();
  // True for bits with at least one vertical and one horizontal direction.
  static bool IsMeeting(uint8_t bits);
  // The border-set piece drawn at a joint, or -1 for line ends and straight passes.
  static int JointPiece(uint8_t bits);

  const SBorderSet* borderSet = nullptr;
  std::vector<Segment> segments;
  std::map<std::pair<int32_t, int32_t>, uint8_t> joints;
};
