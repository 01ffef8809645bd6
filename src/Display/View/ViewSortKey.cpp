#include "Display/View/ViewSortKey.h"

#include <bit>
#include <cmath>

namespace {

// The window within which a lower-storey polygon and a terrain polygon count as standing together.
constexpr double kNearWindow = 1.0 / 1024.0;

// The position of a class in the drawing order; classes 3 and 4 share a place.
// Classes outside 0..6 never reach the sort (commit refuses them); should one arrive, it forms a
// group of its own after all others so that the order stays strict and weak.
int ClassOrder(int8_t sortClass) {
  static constexpr int kOrder[7] = {0, 2, 3, 5, 5, 4, 1};
  return ViewSortKey::IsValidClass(sortClass) ? kOrder[sortClass] : 6;
}

// Maps a depth to an integer that orders like it, with every NaN above +infinity and both zeros
// equal, so that comparisons stay a total order.
int64_t DepthOrder(double value) {
  if (std::isnan(value)) return INT64_MAX;
  if (value == 0.0) return 0;
  const int64_t bits = std::bit_cast<int64_t>(value);
  return bits >= 0 ? bits : -(bits & INT64_MAX);
}

}  // namespace

int ViewSortKey::CompareDepth(const ViewSortKey& a, const ViewSortKey& b) {
  const int64_t farA = DepthOrder(a.farDepth);
  const int64_t farB = DepthOrder(b.farDepth);
  if (farA != farB) return farA > farB ? -1 : 1;
  const int64_t nearA = DepthOrder(a.nearDepth);
  const int64_t nearB = DepthOrder(b.nearDepth);
  if (nearA != nearB) return nearA > nearB ? -1 : 1;
  if (a.tie != b.tie) return a.tie < b.tie ? -1 : 1;
  return 0;
}

bool ViewSortKey::NearDepthsMeet(float a, float b) {
  return std::fabs(double(a) - double(b)) < kNearWindow;
}

bool ViewSortKey::IsMixedPair(const ViewSortKey& a, const ViewSortKey& b) {
  return (a.sortClass == kLower && b.sortClass == kTerrain) ||
         (a.sortClass == kTerrain && b.sortClass == kLower);
}

bool ViewSortKey::DrawsBefore(const ViewSortKey& a, const ViewSortKey& b) {
  const int orderA = ClassOrder(a.sortClass);
  const int orderB = ClassOrder(b.sortClass);
  if (orderA != orderB) return orderA < orderB;
  if (a.sortClass == kBackground || !IsValidClass(a.sortClass)) return false;
  if (IsMixedPair(a, b) && NearDepthsMeet(a.nearDepth, b.nearDepth)) {
    const ViewSortKey& lower = a.sortClass == kLower ? a : b;
    return (&a == &lower) != IsFlat(lower);
  }
  return CompareDepth(a, b) < 0;
}

bool ViewSortKey::ByClassThenDepth(const ViewSortKey& a, const ViewSortKey& b) {
  const int orderA = ClassOrder(a.sortClass);
  const int orderB = ClassOrder(b.sortClass);
  if (orderA != orderB) return orderA < orderB;
  if (a.sortClass == kBackground || !IsValidClass(a.sortClass)) return false;
  return CompareDepth(a, b) < 0;
}
