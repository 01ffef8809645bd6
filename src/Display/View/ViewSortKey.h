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

  // Whether two near depths lie within the window in which a lower-storey polygon and a terrain
  // polygon count as standing together.
  static bool NearDepthsMeet(float a, float b);

  // True when `a` draws before `b`, pair by pair: the class order, then the depth rule, except that a
  // lower-storey and a terrain polygon whose near depths meet draw the lower-storey one first unless it
  // is flat. That exception can close cycles, so this is no ordering to hand std::sort:
  // ViewDrawList::Sort follows it wherever a set of keys allows.
  static bool DrawsBefore(const ViewSortKey& a, const ViewSortKey& b);

  // A strict weak ordering for any keys: the class order with classes 3 and 4 together, then the depth
  // rule (background keys and classes outside 0..6 unordered among themselves, the latter last).
  static bool ByClassThenDepth(const ViewSortKey& a, const ViewSortKey& b);

  // Whether `a` and `b` belong to classes 3 and 4, one each.
  static bool IsMixedPair(const ViewSortKey& a, const ViewSortKey& b);
  static bool IsFlat(const ViewSortKey& key) { return key.nearDepth == key.farDepth; }
};
