/*
 * Declares the door object, covering collision, drawing, sound, animation, script methods and
 * events. The class adds no data fields, so the state of a single door has to come in through the
 * SMapEntry and SMapCell arguments. StartOpening and StartClosing take the entry to move, while
 * DoorMode needs just the cell.
 */
#pragma once

#include "MapObjects/SMapObject.h"

// A door (kinds 20 and 22): opened, closed, locked and trapped through its entry.
class SMapObjectDoor : public SMapObject {
 public:
  // Door modes, from bits 2-3 of the cell's section3Extra byte.
  static constexpr int kModeNeverOpens = 0;
  // Two bits can hold only the values 0 to 3, so these four modes use up the field; a byte with
  // just bit 3 set reads as mode 2.
  static constexpr int kModeOpensOnce = 1;
  static constexpr int kModeOpensAndCloses = 2;
  static constexpr int kModeIgnoresUse = 3;
  static constexpr int kDisarmSkill = 19;

  bool IsBlocking(const SMapEntry* entry) const override;
  // Passes on whether an entry exists and ignores the second flag, so that flag cannot change the
  // answer.
  const char* CentreFault(bool hasEntry, bool) const override { return EntryFault(hasEntry); }
  int FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
  int FillSectionViewExtra(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
  const char* GetAmbientSound(const SMapEntry* entry, const SMapCell* cell) const override;
  void Animate(SMapEntry* entry, int x, int y, SMapCell* cell, ViewObject& view, int value) override;
  int ScriptMethod(SDungeonMap* map, SMapEntry* entry, int x, int y, int id, SScriptValue& first,
                   SScriptValue& second, SScriptValue& third, std::optional<SScriptValue>& result,
                   bool& changed) override;
  int OnEvent(int event, SDungeonMap* map, SMapEntry* entry, SMapCell* cell, int x, int y,
              bool& changed) override;

  void StartOpening(SMapEntry* entry, int x, int y);
  void StartClosing(SMapEntry* entry, int x, int y);
  void OnUse(SDungeonMap* map, SMapEntry* entry, SMapCell* cell, int x, int y);
  void OnSpell(SMapEntry* entry);
  static int DoorMode(const SMapCell* cell);
  // The ambient fire of doors and stairs.
  static const char* FireSound(const SMapObject& object);
};
