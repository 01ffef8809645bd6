#pragma once

#include <cstdint>

#include "Core/PointerArray.h"
#include "Objects/SInteriorPicture.h"
#include "Objects/STypeTable.h"

class PdbFile;
class SArchive;

// The world's shop and inn scenes, chunk ';'.
class SInteriorPictures : public STypeTable {
 public:
  static constexpr uint8_t kChunkTag = ';';

  void LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
    LoadChunk(*this, database, cursor, archive, version);
  }
  void SerializeChunk(SArchive& archive, int version) {
    archive.SerializeTag(kChunkTag);
    // A tag, a NUL and a count at the least.
    SerializeList(archive, version, records, 4);
  }
  // The first scene of that name, or null.
  const SInteriorPicture* Find(const char* name) const { return records.FindItemByName(name); }
  void Clear() {
    records.DeleteNamedItems();
    STypeTable::Clear();
  }

  PointerArray<SInteriorPicture> records;
};
