#include "Display/ViewSortKey.h"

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

// Where a polygon of class 3 or 4 stands in their shared order, farthest first. A lower-storey
// polygon stands at its far depth, as the depth rule has it, so that the lower storey keeps its own
// order. A terrain polygon sits on the floor in front of what it touches, so it stands at its near
// depth pushed back by the window: a sloped lower-storey polygon whose near depth lies within the
// window of the terrain's then draws first, and a flat one (a sprite standing on the terrain) after.
int64_t MixedPlace(const ViewSortKey& key) {
  if (key.sortClass == ViewSortKey::kTerrain) return DepthOrder(double(key.nearDepth) + kNearWindow);
  return DepthOrder(key.farDepth);
}

// At the same place: sloped lower-storey polygons, then terrain, then flat lower-storey polygons.
int MixedRank(const ViewSortKey& key) {
  if (key.sortClass == ViewSortKey::kTerrain) return 1;
  return DepthOrder(key.nearDepth) == DepthOrder(key.farDepth) ? 2 : 0;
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

bool ViewSortKey::DrawsBefore(const ViewSortKey& a, const ViewSortKey& b) {
  const int orderA = ClassOrder(a.sortClass);
  const int orderB = ClassOrder(b.sortClass);
  if (orderA != orderB) return orderA < orderB;
  if (a.sortClass == kBackground || !IsValidClass(a.sortClass)) return false;
  if (a.sortClass != kLower && a.sortClass != kTerrain) return CompareDepth(a, b) < 0;
  // Classes 3 and 4 share one derived key, so that the order stays strict and weak across both.
  const int64_t placeA = MixedPlace(a);
  const int64_t placeB = MixedPlace(b);
  if (placeA != placeB) return placeA > placeB;
  const int64_t farA = DepthOrder(a.farDepth);
  const int64_t farB = DepthOrder(b.farDepth);
  if (farA != farB) return farA > farB;
  const int64_t nearA = DepthOrder(a.nearDepth);
  const int64_t nearB = DepthOrder(b.nearDepth);
  if (nearA != nearB) return nearA > nearB;
  const int rankA = MixedRank(a);
  const int rankB = MixedRank(b);
  if (rankA != rankB) return rankA < rankB;
  return a.tie < b.tie;
}
