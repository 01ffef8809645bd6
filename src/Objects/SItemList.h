#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Core/PointerArray.h"
#include "Core/SMapBounds.h"
#include "Objects/SItemEntry.h"
#include "Objects/SLootSpec.h"

class SArchive;
class SItemType;
class SSaveManager;

// A container of items: a pile on a map, a chest, a shop's stock, the inventory. Piles of a world
// carry the loot specifications their contents are made from.
class SItemList {
 public:
  static constexpr uint8_t kWorldTag = 'K';
  static constexpr uint8_t kFlagPersistent = 1;
  static constexpr uint8_t kFlagLootGenerated = 2;

  SItemList() = default;
  ~SItemList();
  SItemList(const SItemList&) = delete;
  SItemList& operator=(const SItemList&) = delete;

  // The entry at the index; outside the list, fatal.
  SItemEntry* GetEntry(int index) const;
  int Count() const { return entries.Size(); }
  void AddEntry(std::unique_ptr<SItemEntry> entry) { entries.Add(std::move(entry)); }

  int CountType(const SItemType* type) const;
  // Appends n new entries of the type at their full starting value.
  void AddItems(const SItemType* type, int n);
  // Deletes up to n entries of the type, the last first.
  void RemoveItems(const SItemType* type, int n);
  // Takes the entry out of the list without deleting it; null when the list does not hold it.
  [[nodiscard]] std::unique_ptr<SItemEntry> DetachEntry(const SItemEntry* entry);
  // Moves every entry of the other list, in order, to the end of this one.
  void TakeAllFrom(SItemList& other);
  // The first entry of the type with the entry's value and equal added effects, or null.
  SItemEntry* FindSameEntry(const SItemType* type, const SItemEntry* entry) const;
  // The first entry of the entry's type that can take the entry's items on its stack, or null.
  SItemEntry* FindStackable(const SItemEntry* entry) const;
  // Deletes every entry unless the list only borrows them.
  void DeleteEntries();

  // The world form either way: tag 'K', id, flags, cell and the loot specifications. A cell outside
  // the bounds other than (255, 255) is fatal, naming the record.
  void Serialize(SArchive& archive, int version, const SMapBounds& bounds);
  // Both directions: a u16 count and the specifications (reading appends).
  void SerializeLootSpecs(SArchive& archive, int version);
  // Names the types of the specifications by the world's local item-type table; `recordName` is the
  // world record they were read from.
  void ResolveLootSpecs(std::span<SItemType* const> localTypes, const std::string& recordName);

  // The save form: id, presence byte, flags, cell and the entries with their types by the save's
  // dictionary. The loot specifications are not saved.
  void SaveState(SArchive& archive, SSaveManager& saveManager);
  // Replaces the list from its save form. Entries of types no loaded world defines are read and
  // dropped, their dictionary indexes into `unknown` when given. A cell outside the bounds other than
  // (255, 255) refuses the record.
  void LoadState(SArchive& archive, SSaveManager& saveManager, const SMapBounds& bounds = kAnyCell,
                 std::vector<uint16_t>* unknown = nullptr);
  // The inventory's form: each read entry also goes to every equipment slot whose saved position is
  // its position in the record, and that position is cleared (0xFFFF).
  void LoadState(SArchive& archive, SSaveManager& saveManager, std::span<uint16_t> slotPositions,
                 std::span<SItemEntry*> slots, std::vector<uint16_t>* unknown = nullptr);

  static constexpr SMapBounds kAnyCell{255, 255};

  uint8_t borrowed = 0;
  PointerArray<SLootSpec> lootSpecs;
  PointerArray<SItemEntry> entries;
  uint8_t id = 0;
  uint32_t serial = 0;      // a pile's number from the exploration state's counter
  uint16_t viewNumber = 0;  // the pile's record in the first-person view, 0 none
  uint8_t flags = 0;
  uint8_t x = SMapBounds::kNone;
  uint8_t y = SMapBounds::kNone;
  // A pile of a map placed by its world's records under its id, and the same pile since: a save tells
  // it from one play made on the id of one it took away.
  bool worldPlaced = false;
};
