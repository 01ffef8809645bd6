#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Game/SExplorationHost.h"
#include "Game/SItemList.h"
#include "Game/SMapCell.h"
#include "Game/SMonster.h"

namespace OrvaneTest {

// The exploration state as a map's loaders see it: placements go into the test's own window grid
// (one cell per window cell; monsters by id into the occupant slots, piles by id into the pile slot)
// and sprite marks are noted.
class ExplorationRecorder : public SExplorationHost {
 public:
  struct Mark {
    uint16_t slot;
    uint8_t bits;
    int32_t size;
    std::string picture;
  };

  void Reset() override {}
  int32_t GetMessageWidth() const override { return 0; }
  Rect GetViewRect() const override { return Rect{}; }
  void LookUpSpecialPictures() override {}
  void ClearHandSprites() override {}
  void ReceiveMediaTables(const SMediaTables&) override {}
  void SaveState(SArchive&, int) override {}
  void LoadState(SArchive&, int) override {}
  void ApplySurfaceWindowOffset() override {}

  void PlaceMonster(SMonster& monster, SDungeonMap&, int32_t x, int32_t y) override {
    placedMonsters.push_back(monster.id);
    if (SMapCell* cell = At(x, y)) cell->occupantSlots = monster.id;
  }
  void PlaceItemList(SItemList& pile, SDungeonMap&, int32_t x, int32_t y) override {
    placedPiles.push_back(pile.id);
    if (SMapCell* cell = At(x, y)) cell->pileSlot = pile.id;
  }
  void MarkMonsterSprite(uint16_t slot, uint8_t bits, int32_t size, const char* picture) override {
    marks.push_back(Mark{slot, bits, size, picture != nullptr ? picture : ""});
  }

  SMapCell* At(int32_t x, int32_t y) {
    if (grid == nullptr || x < 0 || y < 0 || x >= gridSize || y >= gridSize) return nullptr;
    return &grid[y * gridSize + x];
  }

  SMapCell* grid = nullptr;
  int32_t gridSize = 0;
  std::vector<uint8_t> placedMonsters;
  std::vector<uint8_t> placedPiles;
  std::vector<Mark> marks;
};

}  // namespace OrvaneTest
