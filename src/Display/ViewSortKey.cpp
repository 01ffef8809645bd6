#include "Display/ViewSortKey.h"

#include <bit>
#include <cmath>

namespace {

// The position of a class in the drawing order; classes 3 and 4 share a place.
// Classes outside 0..6 never reach the sort (commit refuses them); should one arrive, it forms a
// group of its own after all others so that the order stays strict and weak.
int ClassOrder(int8_t sortClass) {
  static constexpr int kOrder[7] = {0, 2, 3, 5, 5, 4, 1};
  return ViewSortKey::IsValidClass(sortClass) ? kOrder[sortClass] : 6;
}

// Maps a float to an integer that orders like it, with every NaN above +infinity and both zeros
// equal, so that comparisons stay a total order.
int64_t DepthOrder(float value) {
  if (std::isnan(value)) return INT64_C(1) << 40;
  if (value == 0.0f) return 0;
  const int32_t bits = std::bit_cast<int32_t>(value);
  return bits >= 0 ? static_cast<int64_t>(bits) : -static_cast<int64_t>(bits & 0x7FFFFFFF);
}

// Within classes 3 and 4 at equal depths: sloped lower-storey polygons first, then terrain, then
// flat lower-storey polygons (sprites and faces turned to the eye).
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
  if (a.sortClass != b.sortClass) {
    // One key of class 3, the other of class 4.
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
  return CompareDepth(a, b) < 0;
}
