#pragma once

#include <cstdint>

// The sort record of one polygon. The list is sorted so that what lies behind draws first.
struct ViewSortKey {
  float farDepth;   // largest depth of the polygon
  float nearDepth;  // smallest depth
  int32_t polygon;  // index into the draw list
  int32_t tie;      // producer's value; the cell index for the builders
  int8_t sortClass;

  // Sort classes in drawing order: 0, 6, 1, 2, 5, then 3 and 4 together.
  static constexpr int8_t kBackground = 0;
  static constexpr int8_t kPit = 1;
  static constexpr int8_t kFloor = 2;
  static constexpr int8_t kLower = 3;
  static constexpr int8_t kTerrain = 4;
  static constexpr int8_t kUpper = 5;
  static constexpr int8_t kCeiling = 6;

  static bool IsValidClass(int32_t sortClass) { return sortClass >= 0 && sortClass <= 6; }

  // -1 when `a` is farther (larger far depth, then larger near depth, then smaller tie), 1 when `b`
  // is, 0 when all three are equal.
  static int CompareDepth(const ViewSortKey& a, const ViewSortKey& b);

  // The sort predicate: true when `a` draws before `b`. A strict weak ordering for any keys: depths
  // are compared in a total order (NaN included), and classes 3 and 4 share one derived key in place
  // of a pairwise rule that need not be transitive: lower-storey polygons stand at their far depth,
  // terrain polygons at their near depth plus 1/1024, so that a sloped lower-storey polygon whose near
  // depth lies within 1/1024 of a terrain polygon's draws before it and a flat one after it. Classes
  // outside 0..6 (refused when committed) come last, unordered.
  static bool DrawsBefore(const ViewSortKey& a, const ViewSortKey& b);
};
