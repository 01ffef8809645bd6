#include "Display/View/ViewDrawList.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "Daxo/Memory/FatalError.h"
#include "Display/View/ViewCamera.h"
#include "Display/View/ViewClip.h"

ViewDrawList::ViewDrawList() {
  positionStore.reserve(2048);
  texCoordStore.reserve(2048);
  shadeStore.reserve(2048);
  polygons.reserve(512);
  sortKeys.reserve(512);
  byNear_.reserve(512);
  score_.reserve(512);
  rank_.reserve(512);
  sorted_.reserve(512);
}

void ViewDrawList::Clear() {
  positionStore.clear();
  texCoordStore.clear();
  shadeStore.clear();
  polygons.clear();
  sortKeys.clear();
}

ViewPolygon& ViewDrawList::AppendPolygon() {
  polygons.push_back(ViewPolygon{});
  sortKeys.push_back(ViewSortKey{});
  return polygons.back();
}

void ViewDrawList::CommitPolygon(const ViewClip& clip, const ViewCamera& camera, int32_t count,
                                 int8_t drawMode, uint16_t light, int8_t sortClass, int32_t tie) {
  Commit(clip, camera, count, drawMode, light, sortClass, tie, false);
}

void ViewDrawList::CommitLitPolygon(const ViewClip& clip, const ViewCamera& camera, int32_t count,
                                    uint16_t light, int32_t tie) {
  Commit(clip, camera, count, 8, light, ViewSortKey::kPit, tie, true);
}

void ViewDrawList::Commit(const ViewClip& clip, const ViewCamera& camera, int32_t count, int8_t drawMode,
                          uint16_t light, int8_t sortClass, int32_t tie, bool lit) {
  // A polygon the sort cannot place, or one with more points than the clipper holds, is a fault of
  // its producer; refusing it here keeps the sort order well defined.
  if (!ViewSortKey::IsValidClass(sortClass)) FATAL_ERROR("Display/ViewDrawList", 52);
  if (count < 3 || count > ViewClip::kCapacity || polygons.empty()) FATAL_ERROR("Display/ViewDrawList", 53);

  ViewPolygon& polygon = polygons.back();
  ViewSortKey& key = sortKeys.back();
  polygon.drawMode = drawMode;
  polygon.firstPosition = static_cast<int32_t>(positionStore.size());
  polygon.pointCount = count;
  polygon.firstTexCoord = static_cast<int32_t>(texCoordStore.size());
  polygon.firstShade = static_cast<int32_t>(shadeStore.size());

  positionStore.insert(positionStore.end(), clip.projected.begin(), clip.projected.begin() + count);
  texCoordStore.insert(texCoordStore.end(), clip.inputTexCoords.begin(), clip.inputTexCoords.begin() + count);

  const float lightScale = static_cast<float>(light) * 0.00390625f;
  const float fogRange = camera.fogEndDepth - camera.fogStartDepth;
  for (int32_t i = 0; i < count; ++i) {
    float shade = (camera.fogEndDepth - clip.projected[i].z);
    if (lit) shade *= clip.inputFactors[i];
    shadeStore.push_back(shade * lightScale / fogRange);
  }

  // Sort depths of the polygon as it was before clipping, unless it was placed on the screen directly.
  const bool fromProjected = clip.workCount < 0;
  const ViewPoint* points = fromProjected ? clip.projected.data() : clip.input.data();
  const int32_t depthCount = fromProjected ? count : std::min(clip.workCount, ViewClip::kCapacity);
  float farDepth = points[0].z;
  float nearDepth = points[0].z;
  for (int32_t i = 1; i < depthCount; ++i) {
    farDepth = std::max(farDepth, points[i].z);
    nearDepth = std::min(nearDepth, points[i].z);
  }
  key.farDepth = farDepth;
  key.nearDepth = nearDepth;
  key.sortClass = sortClass;
  key.polygon = static_cast<int32_t>(sortKeys.size()) - 1;
  key.tie = tie;
}

void ViewDrawList::CommitFlatPolygon(const ViewClip& clip, int32_t count, int8_t sortClass) {
  if (!ViewSortKey::IsValidClass(sortClass)) FATAL_ERROR("Display/ViewDrawList", 52);
  if (count < 3 || count > ViewClip::kCapacity || polygons.empty()) FATAL_ERROR("Display/ViewDrawList", 53);
  ViewPolygon& polygon = polygons.back();
  ViewSortKey& key = sortKeys.back();
  polygon.drawMode = 0;
  polygon.firstPosition = static_cast<int32_t>(positionStore.size());
  polygon.pointCount = count;
  polygon.firstTexCoord = static_cast<int32_t>(texCoordStore.size());
  polygon.firstShade = static_cast<int32_t>(shadeStore.size());
  positionStore.insert(positionStore.end(), clip.projected.begin(), clip.projected.begin() + count);
  float farDepth = clip.projected[0].z;
  float nearDepth = clip.projected[0].z;
  for (int32_t i = 1; i < count; ++i) {
    farDepth = std::max(farDepth, clip.projected[static_cast<size_t>(i)].z);
    nearDepth = std::min(nearDepth, clip.projected[static_cast<size_t>(i)].z);
  }
  key.farDepth = farDepth;
  key.nearDepth = nearDepth;
  key.sortClass = sortClass;
  key.polygon = static_cast<int32_t>(sortKeys.size()) - 1;
  key.tie = 0;
}

ViewPolygon& ViewDrawList::AddScreenQuad(const ViewPoint points[4], const ViewTexCoord* texCoords,
                                         const float* shades, int8_t drawMode) {
  ViewPolygon& polygon = AppendPolygon();
  polygon.drawMode = drawMode;
  polygon.firstPosition = static_cast<int32_t>(positionStore.size());
  polygon.pointCount = 4;
  polygon.firstTexCoord = static_cast<int32_t>(texCoordStore.size());
  polygon.firstShade = static_cast<int32_t>(shadeStore.size());
  positionStore.insert(positionStore.end(), points, points + 4);
  if (texCoords != nullptr) texCoordStore.insert(texCoordStore.end(), texCoords, texCoords + 4);
  if (shades != nullptr) shadeStore.insert(shadeStore.end(), shades, shades + 4);

  ViewSortKey& key = sortKeys.back();
  key.farDepth = points[0].z;
  key.nearDepth = points[0].z;
  key.polygon = static_cast<int32_t>(sortKeys.size()) - 1;
  key.tie = 0;
  key.sortClass = ViewSortKey::kBackground;
  return polygon;
}

void ViewDrawList::Sort() {
  std::sort(sortKeys.begin(), sortKeys.end(), ViewSortKey::ByClassThenDepth);
  // Classes 3 and 4 share one place in the class order: one run.
  auto isMixed = [](const ViewSortKey& key) {
    return key.sortClass == ViewSortKey::kLower || key.sortClass == ViewSortKey::kTerrain;
  };
  const auto first = std::find_if(sortKeys.begin(), sortKeys.end(), isMixed);
  const auto last = std::find_if_not(first, sortKeys.end(), isMixed);
  OrderLowerAndTerrain(static_cast<size_t>(first - sortKeys.begin()),
                       static_cast<size_t>(last - sortKeys.begin()));
}

void ViewDrawList::OrderLowerAndTerrain(size_t first, size_t last) {
  const size_t n = last - first;
  if (n < 2) return;
  const ViewSortKey* run = sortKeys.data() + first;
  // Each key starts with the score of the depth order: the number of keys after it.
  score_.resize(n);
  for (size_t p = 0; p < n; ++p) score_[p] = static_cast<int32_t>(n - 1 - p);
  // The pairs that the exception turns round: a lower-storey and a terrain key whose near depths meet,
  // the first of them in the depth order not the one the exception draws first. Found by near depth,
  // within the window; NaN last, meeting nothing.
  byNear_.resize(n);
  std::iota(byNear_.begin(), byNear_.end(), 0);
  std::sort(byNear_.begin(), byNear_.end(), [run](int32_t a, int32_t b) {
    const float x = run[a].nearDepth;
    const float y = run[b].nearDepth;
    return std::isnan(y) ? !std::isnan(x) : x < y;
  });
  bool turned = false;
  for (size_t i = 0; i < n; ++i) {
    const ViewSortKey& a = run[byNear_[i]];
    for (size_t j = i + 1; j < n && ViewSortKey::NearDepthsMeet(a.nearDepth, run[byNear_[j]].nearDepth);
         ++j) {
      const ViewSortKey& b = run[byNear_[j]];
      if (!ViewSortKey::IsMixedPair(a, b)) continue;
      const int32_t p = std::min(byNear_[i], byNear_[j]);
      const int32_t q = std::max(byNear_[i], byNear_[j]);
      if (ViewSortKey::DrawsBefore(run[p], run[q])) continue;
      --score_[static_cast<size_t>(p)];
      ++score_[static_cast<size_t>(q)];
      turned = true;
    }
  }
  if (!turned) return;
  // Ranked by score, then by the depth order. Without a cycle the scores are n - 1 down to 0 in the
  // exception's order; a cycle's keys lose to every key ranked before them and beat every one after,
  // so they stay together where the rule puts the cycle.
  rank_.resize(n);
  std::iota(rank_.begin(), rank_.end(), 0);
  std::sort(rank_.begin(), rank_.end(), [this](int32_t a, int32_t b) {
    const int32_t x = score_[static_cast<size_t>(a)];
    const int32_t y = score_[static_cast<size_t>(b)];
    return x != y ? x > y : a < b;
  });
  sorted_.assign(run, run + n);
  for (size_t k = 0; k < n; ++k) sortKeys[first + k] = sorted_[static_cast<size_t>(rank_[k])];
}
