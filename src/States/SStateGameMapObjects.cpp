// The exploration state's answers to map objects.
#include "Game/SDungeonMap.h"
#include "Game/SMapEntry.h"
#include "MapObjects/SMapObject.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "States/SStateGame.h"

void SStateGame::BuildTrapCorners() {
  // Facing north, in cell fractions (x east, y south): two spikes near the far edge and two nearer
  // the player, all in front of the eye, which stands behind the player's position.
  static constexpr int32_t kNorth[4][2] = {
      {0x3000, 0x1000}, {0xD000, 0x1000}, {0xC000, 0x4800}, {0x4000, 0x4800}};
  // The step ahead by facing / 90: north, west, south, east.
  static constexpr int32_t kAhead[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
  constexpr int32_t kMiddle = 0x8000;
  for (int quarter = 0; quarter < 4; ++quarter) {
    const int32_t aheadX = kAhead[quarter][0], aheadY = kAhead[quarter][1];
    // The player's right hand is the step ahead turned a quarter clockwise.
    const int32_t rightX = -aheadY, rightY = aheadX;
    for (int i = 0; i < 4; ++i) {
      const int32_t right = kNorth[i][0] - kMiddle, ahead = kMiddle - kNorth[i][1];
      trapCorners[quarter][i][0] = uint16_t(kMiddle + right * rightX + ahead * aheadX);
      trapCorners[quarter][i][1] = uint16_t(kMiddle + right * rightY + ahead * aheadY);
    }
  }
}

bool SStateGame::HasSideOpening() const {
  auto walled = [this](int32_t x) {
    if (x < 0 || x >= windowSize || builtCellY < 0 || builtCellY >= windowSize) return false;
    const size_t at = size_t(builtCellY) * size_t(windowSize) + size_t(x);
    if (at >= cells.size()) return false;
    const SMapObject* centre = cells[at].GetSection3Object();
    return centre != nullptr && centre->kind == 5;
  };
  return !(walled(builtCellX - 1) && walled(builtCellX + 1));
}

int32_t SStateGame::GetCellItemWeight(const SDungeonMap* source, const SMapEntry* entry,
                                      const SMapCell* cell) const {
  // A shelf's entry names its own pile; otherwise the pile lying in the cell.
  const uint16_t id = entry != nullptr && entry->pileId != 0 ? entry->pileId
                      : cell != nullptr                      ? cell->pileSlot
                                                             : 0;
  if (source == nullptr || id == 0 || id > 255) return 0;
  const SItemList* pile = source->FindItemPileById(uint8_t(id));
  if (pile == nullptr) return 0;
  int32_t total = 0;
  for (int i = 0; i < pile->Count(); ++i) {
    const SItemEntry* item = pile->entries[i];
    if (item != nullptr && item->type != nullptr) total += item->type->weight;
  }
  return total;
}
