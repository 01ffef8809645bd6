#include "Display/View/ViewOcclusion.h"

#include <gtest/gtest.h>

#include "Display/View/ViewDrawList.h"

namespace {

// Appends a screen rectangle; keys go in drawing order, so the last one added is the nearest.
int32_t AddRect(ViewDrawList& list, int32_t left, int32_t top, int32_t right, int32_t bottom,
                int8_t sortClass, int8_t drawMode) {
  ViewPolygon& polygon = list.AppendPolygon();
  polygon.drawMode = drawMode;
  polygon.firstPosition = static_cast<int32_t>(list.positionStore.size());
  polygon.pointCount = 4;
  const float l = static_cast<float>(left);
  const float r = static_cast<float>(right);
  const float t = static_cast<float>(top);
  const float b = static_cast<float>(bottom);
  list.positionStore.push_back({l, t, 1.0f});
  list.positionStore.push_back({r, t, 1.0f});
  list.positionStore.push_back({r, b, 1.0f});
  list.positionStore.push_back({l, b, 1.0f});
  ViewSortKey& key = list.sortKeys.back();
  key.polygon = static_cast<int32_t>(list.polygons.size()) - 1;
  key.sortClass = sortClass;
  return key.polygon;
}

bool Visible(const ViewDrawList& list, int32_t polygon) {
  return (list.polygons[polygon].flags & ViewPolygon::kVisible) != 0;
}

struct Occlusion : ::testing::Test {
  ViewDrawList list;
  ViewOcclusion occlusion;
};

TEST_F(Occlusion, FloorBehindAWall) {
  const int32_t hidden = AddRect(list, 20, 60, 80, 100, 2, 1);
  const int32_t reaching = AddRect(list, 20, 60, 80, 151, 2, 1);
  const int32_t open = AddRect(list, 150, 60, 180, 100, 2, 1);
  AddRect(list, 10, 50, 100, 150, 3, 7);  // nearest wall
  occlusion.TestOcclusion(list, 400);
  EXPECT_FALSE(Visible(list, hidden));
  EXPECT_TRUE(Visible(list, reaching));
  EXPECT_TRUE(Visible(list, open));
  EXPECT_TRUE(Visible(list, 3));
  EXPECT_EQ(occlusion.spanCount, 1);
}

TEST_F(Occlusion, TwoAdjacentWallsHideWhatNeitherCoversAlone) {
  const int32_t floor = AddRect(list, 30, 60, 90, 100, 2, 1);
  const int32_t behind = AddRect(list, 30, 60, 90, 100, 3, 7);
  AddRect(list, 0, 50, 60, 150, 3, 7);
  AddRect(list, 60, 50, 120, 150, 3, 7);
  occlusion.TestOcclusion(list, 400);
  EXPECT_FALSE(Visible(list, floor));
  // A wall wholly behind nearer walls records no span and stays hidden.
  EXPECT_FALSE(Visible(list, behind));
  EXPECT_EQ(occlusion.spanCount, 2);
}

TEST_F(Occlusion, ZeroWidthPolygonsGetNoSpan) {
  const int32_t thin = AddRect(list, 40, 10, 40, 100, 3, 7);
  occlusion.TestOcclusion(list, 400);
  EXPECT_FALSE(Visible(list, thin));
  EXPECT_EQ(occlusion.spanCount, 0);
}

TEST_F(Occlusion, UpperWallMergesIntoTheLowerWallBelow) {
  const int32_t ceiling = AddRect(list, 20, 5, 80, 20, 6, 6);
  const int32_t upper = AddRect(list, 10, 0, 100, 50, 5, 9);
  const int32_t lower = AddRect(list, 10, 50, 100, 150, 3, 7);
  occlusion.TestOcclusion(list, 400);
  EXPECT_TRUE(Visible(list, lower));
  EXPECT_TRUE(Visible(list, upper));
  EXPECT_EQ(occlusion.spanCount, 1);
  EXPECT_EQ(occlusion.spans[0].topLeft, 0);
  EXPECT_EQ(occlusion.columnsA[10], 0);
  EXPECT_EQ(occlusion.columnsA[99], 0);
  // The ceiling lies inside the merged wall in both buffers.
  EXPECT_FALSE(Visible(list, ceiling));
}

TEST_F(Occlusion, SpanTableAtCapacityCountsFurtherWallsAsVisible) {
  // Nearest first in the pass: each wall one column wide at its own place, then a far one that
  // would be hidden but arrives after the table is full.
  const int32_t late = AddRect(list, 0, 0, 2, 10, 3, 7);
  for (int32_t i = 0; i < ViewOcclusion::kSpans + 5; ++i) AddRect(list, 2 * i, 0, 2 * i + 2, 10, 3, 7);
  occlusion.TestOcclusion(list, 2 * (ViewOcclusion::kSpans + 5) + 2);
  EXPECT_EQ(occlusion.spanCount, ViewOcclusion::kSpans);
  EXPECT_EQ(occlusion.spans.size(), static_cast<size_t>(ViewOcclusion::kSpans));
  EXPECT_TRUE(Visible(list, late));
  for (size_t p = 1; p < list.polygons.size(); ++p) EXPECT_TRUE(Visible(list, static_cast<int32_t>(p)));
}

TEST_F(Occlusion, ColumnsAreClampedToTheLimitWithASentinel) {
  const int32_t wide = AddRect(list, -500, 10, 100000, 40, 3, 7);
  occlusion.TestOcclusion(list, 300);
  EXPECT_TRUE(Visible(list, wide));
  EXPECT_EQ(occlusion.columnsB[0], 0);
  EXPECT_EQ(occlusion.columnsB[299], 0);
  EXPECT_EQ(occlusion.columnsB[300], ViewOcclusion::kSentinel);
  // A limit beyond the buffers is held to their size.
  list.Clear();
  AddRect(list, 0, 10, 100000, 40, 3, 7);
  occlusion.TestOcclusion(list, 1 << 30);
  EXPECT_EQ(occlusion.columnsB[ViewOcclusion::kColumns - 1], 0);
  EXPECT_EQ(occlusion.columnsB[ViewOcclusion::kColumns], ViewOcclusion::kSentinel);
}

}  // namespace
