#pragma once

#include <cstdint>

#include "Core/PointerArray.h"
#include "Objects/SNpcType.h"
#include "Objects/STypeTable.h"

class PdbFile;
class SArchive;

// The world's NPC types. States that a conversation hands over to name a type by its place here.
class SNpcTypes : public STypeTable {
 public:
  static constexpr uint8_t kChunkTag = '+';

  // Chunk '+': a record with the count (freed at once), then one kept record per NPC type. A shop
  // level past the random item tables is fatal, naming the world and the NPC.
  void LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version);
  // The chunk's first record in both directions: the tag and the count; reading answers the count.
  uint16_t SerializeCountRecord(SArchive& archive);
  // The first NPC type of that name, or null.
  SNpcType* Find(const char* name) const { return records.FindItemByName(name); }
  void Clear() {
    records.DeleteNamedItems();
    STypeTable::Clear();
  }

  PointerArray<SNpcType> records;
};
