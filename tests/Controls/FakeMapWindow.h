/*
 * Stands in for the game's map window, answering lookups from public fields and vectors that a
 * test fills or changes directly. The per-cell vectors are laid out row by row and share one
 * index, so a change made through Icons or a vector shows in the next lookup.
 */
#pragma once

#include <memory>
#include <vector>

#include "Game/SDungeonMap.h"
#include "Game/SMapCell.h"
#include "Game/SMapWindowLookup.h"
#include "Game/SMonster.h"

namespace OrvaneTest {

// A square map window of n x n cells, every cell explored, floor everywhere, one map named "cave"
// whose cell (col, row) lies at (col + 100, row + 200).
class FakeMapWindow : public SMapWindowLookup {
 public:
  explicit FakeMapWindow(int32_t size) : n(size), cells(size_t(size * size)), icons(size_t(size * size)) {
    for (auto& cell : icons) cell.ground = 54;
    explored.assign(size_t(n * n), true);
    // Two ids per cell, side by side: with n = 5, cell (2, 1) has index 7 and its ids are at 14
    // and 15.
    monsterIds.assign(size_t(n * n * 2), 0);
    names.assign(size_t(n * n), "cave");
  }
  const SDungeonMap* CurrentMap() const override { return &map; }
  int32_t WindowSize() const override { return n; }
  int32_t BorderWidth() const override { return border; }
  bool IsSurfaceWindow() const override { return surface; }
  int32_t PlayerCol() const override { return px; }
  int32_t PlayerRow() const override { return py; }
  int32_t PlayerSubX() const override { return sx; }
  int32_t PlayerSubY() const override { return sy; }
  int32_t Facing() const override { return facing; }
  bool IsExplored(int32_t col, int32_t row) const override { return explored[Index(col, row)]; }
  SMapWindowIcons GetIcons(int32_t col, int32_t row) const override { return icons[Index(col, row)]; }
  SMapCell* GetMapCell(int32_t col, int32_t row) const override {
    // The method is const but has to hand out a writable cell, hence the cast; writes land in this
    // object's own cells. Setting missingCell makes all cells come back null.
    return missingCell ? nullptr : const_cast<SMapCell*>(&cells[Index(col, row)]);
  }
  void GetMonsterIds(int32_t col, int32_t row, uint8_t ids[2]) const override {
    ids[0] = monsterIds[Index(col, row) * 2];
    ids[1] = monsterIds[Index(col, row) * 2 + 1];
  }
  // Returns null for an id that no monster in the list has; of two with the same id, the first is
  // found.
  const SMonster* FindMonster(uint8_t id) const override {
    for (const auto& monster : monsters)
      if (monster->id == id) return monster.get();
    return nullptr;
  }
  const char* GetMapNameAt(int32_t col, int32_t row) const override { return names[Index(col, row)]; }
  void GetMapPosition(int32_t col, int32_t row, int32_t& mapX, int32_t& mapY) const override {
    mapX = col + 100;
    mapY = row + 200;
  }
  // There is no range check: col and row must lie in 0 to n - 1. With n = 5, (-1, 1) would give 4,
  // the last cell of the row above.
  size_t Index(int32_t col, int32_t row) const { return size_t(row * n + col); }
  SMapWindowIcons& Icons(int32_t col, int32_t row) { return icons[Index(col, row)]; }

  SDungeonMap map;
  // The vectors are sized from this at construction, so changing it later would shift the indexing
  // without resizing them.
  int32_t n;
  int32_t border = 0;
  bool surface = false;
  int32_t px = 0, py = 0, sx = 32768, sy = 32768, facing = 0;
  bool missingCell = false;
  std::vector<SMapCell> cells;
  std::vector<SMapWindowIcons> icons;
  std::vector<bool> explored;
  std::vector<uint8_t> monsterIds;
  std::vector<std::unique_ptr<SMonster>> monsters;
  // Holds bare pointers, so a name put here must outlive the window, as a string literal does.
  std::vector<const char*> names;
};

}  // namespace OrvaneTest
