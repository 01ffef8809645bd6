#pragma once

#include "MapObjects/SMapObject.h"

// The animated floor object of kind 4 (a cauldron, a brazier): it holds the items of the pile in its
// cell.
class SMapObjectKind4 : public SMapObject {
 public:
  int FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
  int FillSectionViewExtra(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
  const char* GetAmbientSound(const SMapEntry* entry, const SMapCell* cell) const override;
  // The pile functions work on the pile of the player's cell; the rest are the base's.
  int ScriptMethod(SDungeonMap* map, SMapEntry* entry, int x, int y, int id, SScriptValue& first,
                   SScriptValue& second, SScriptValue& third, std::optional<SScriptValue>& result,
                   bool& changed) override;
};
