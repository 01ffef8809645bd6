#pragma once

#include "MapObjects/SMapObject.h"

class SItemType;
class SMediaVariant;

// A plant that can be harvested once per placement (kind 13).
class SMapObjectFlower : public SMapObject {
 public:
  static constexpr uint8_t kEntryHarvested = 0x02;
  static constexpr uint8_t kIngredientClass = 7;

  int FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
  int OnEvent(int event, SDungeonMap* map, SMapEntry* entry, SMapCell* cell, int x, int y,
              bool& changed) override;
  // The ingredient the plant gives, matched by the object's text as class name and by the plant's
  // texture (null: the plain plant); null when it gives none. Fatal on another kind.
  const SItemType* FindHarvestItem(const SMediaVariant* texture) const;
};
