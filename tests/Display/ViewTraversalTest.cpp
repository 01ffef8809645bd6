#include "Display/View/ViewTraversal.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "Display/View/ViewCamera.h"
#include "Display/ViewUnit.h"

namespace {

std::vector<std::pair<int32_t, int32_t>> Visit(const ViewCamera& camera) {
  std::vector<std::pair<int32_t, int32_t>> cells;
  ViewTraversal::Visit(camera.cameraPos, camera.traversalLeft, camera.traversalRight,
                       [&](int32_t x, int32_t y) { cells.emplace_back(x, y); });
  return cells;
}

ViewCamera Camera(int32_t fogCells, int32_t x, int32_t y, int32_t facing) {
  ViewCamera camera;
  const float rect[4] = {0.0f, 0.0f, 380.0f, 240.0f};
  ViewCamera::DepthInputs inputs;
  inputs.fogEnd = fogCells * 336;
  camera.SetUpViewDepths(rect, inputs);
  camera.SetUpCamera(x, y, facing, 0);
  return camera;
}

TEST(ViewTraversalTest, NorthFacingTriangle) {
  // Player in cell (5, 9) facing north, three cells of fog.
  const ViewCamera camera = Camera(3, 5 * kUnit + kUnit / 2, 9 * kUnit + kUnit / 2, 0);
  const auto cells = Visit(camera);
  const std::set<std::pair<int32_t, int32_t>> set(cells.begin(), cells.end());
  EXPECT_EQ(set.size(), cells.size()) << "no cell is built twice";
  EXPECT_TRUE(set.count({5, 9}));  // the player's own cell
  EXPECT_TRUE(set.count({5, 6}));  // straight ahead
  EXPECT_TRUE(set.count({4, 7}));
  EXPECT_TRUE(set.count({6, 7}));
  EXPECT_FALSE(set.count({5, 12}));  // well behind
  EXPECT_FALSE(set.count({1, 9}));   // far to the side
  // Columns west to east, rows north to south.
  for (size_t i = 1; i < cells.size(); ++i) {
    EXPECT_TRUE(cells[i - 1].first < cells[i].first ||
                (cells[i - 1].first == cells[i].first && cells[i - 1].second < cells[i].second));
  }
}

TEST(ViewTraversalTest, TurningNearTheGridCornerBuildsEveryCellOnce) {
  // Mid-turn at the north-west corner: the triangle reaches past column 0 and row 0. Centres at
  // -0.5 are column -1 (outside the grid), never a second column 0.
  const ViewCamera camera = Camera(6, kUnit / 2, kUnit / 2, 45 * kUnit);
  const auto cells = Visit(camera);
  const std::set<std::pair<int32_t, int32_t>> set(cells.begin(), cells.end());
  EXPECT_EQ(set.size(), cells.size());
  bool westOfGrid = false;
  bool northOfGrid = false;
  for (const auto& cell : cells) {
    westOfGrid |= cell.first < 0;
    northOfGrid |= cell.second < 0;
  }
  EXPECT_TRUE(westOfGrid);
  EXPECT_TRUE(northOfGrid);
  EXPECT_TRUE(set.count({-1, -1}) || set.count({-2, -2}));
}

TEST(ViewTraversalTest, FarCellsWestAndNorthAreReached) {
  // Facing west from (10, 3): far cells down to column 10 - fog are built.
  const ViewCamera camera = Camera(5, 10 * kUnit + kUnit / 2, 3 * kUnit + kUnit / 2, 90 * kUnit);
  const auto cells = Visit(camera);
  int32_t minColumn = 100;
  for (const auto& cell : cells) minColumn = std::min(minColumn, cell.first);
  EXPECT_LE(minColumn, 5);
}

}  // namespace
