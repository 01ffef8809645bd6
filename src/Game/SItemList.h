#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "Core/PointerArray.h"
#include "Objects/SItemEntry.h"
#include "Objects/SLootSpec.h"

class SArchive;
class SItemType;

// A container of items: a pile on a map, a chest, a shop's stock, the inventory. Piles of a world
// carry the loot specifications their contents are made from.
class SItemList {
 public:
  // The entry at the index; outside the list, fatal.
  SItemEntry* GetEntry(int index) const;
  int Count() const { return entries.Size(); }
  void AddEntry(std::unique_ptr<SItemEntry> entry) { entries.Add(std::move(entry)); }

  // Both directions: a u16 count and the specifications (reading appends).
  void SerializeLootSpecs(SArchive& archive, int version);
  // Names the types of the specifications by the world's local item-type table.
  void ResolveLootSpecs(std::span<SItemType* const> localTypes, const std::string& worldName);

  PointerArray<SLootSpec> lootSpecs;
  PointerArray<SItemEntry> entries;
  uint8_t id = 0;
  uint8_t flags = 0;
  uint8_t x = 255;
  uint8_t y = 255;
};
