// The exploration state's answers to map objects.
#include "Game/SDungeonMap.h"
#include "Game/SMapEntry.h"
#include "MapObjects/SMapObject.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "States/SStateGame.h"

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
