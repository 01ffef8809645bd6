#pragma once

#include "Core/View/ViewObject.h"
#include "MapObjects/SMapObjectLight.h"

// The standing objects of kinds 7 and 8; with the passage flag, using one moves the player.
class SMapObjectKind7 : public SMapObjectLight {
 public:
  // Kinds 7, 8, 26, 38 and 41 block with flag 0x0040 while their entry is missing or visible.
  static bool BlocksWhenFlagged(const SMapObject& object, const SMapEntry* entry);
  // The automap's code of a standing object: 1 while it blocks passage, else none.
  static uint16_t StandingCode(const SMapObject& object, const SMapEntry* entry) {
    return object.IsBlocking(entry) ? 1 : 0;
  }
  // A standing picture at the cell's middle with the section-3 texture.
  static void PutStanding(const SMapObject& object, const SMapCell* cell, ViewObject& view, ViewKind kind,
                          uint16_t picture);
  bool IsBlocking(const SMapEntry* entry) const override { return BlocksWhenFlagged(*this, entry); }
  int FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
  // The cell's section-4 object (a fire or a light) drawn with the object.
  int FillSectionViewExtra(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
  const char* GetAmbientSound(const SMapEntry* entry, const SMapCell* cell) const override;
  int OnEvent(int event, SDungeonMap* map, SMapEntry* entry, SMapCell* cell, int x, int y,
              bool& changed) override;
  // The passage rule: a use moves by the entry's move mode (state bits 0-2) to its target.
  void UsePassage(const SMapEntry* entry) const;
};
